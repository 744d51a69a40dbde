<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AudienceCard</name>
    <message>
        <source>Audience &amp; message</source>
        <translation>Public et message</translation>
    </message>
    <message>
        <source>Who is it for?</source>
        <translation>Pour qui ?</translation>
    </message>
    <message>
        <source>e.g. students who already use the app</source>
        <translation>p. ex. des étudiants qui utilisent déjà l’app</translation>
    </message>
    <message>
        <source>Call to action</source>
        <translation>Appel à l’action</translation>
    </message>
    <message>
        <source>e.g. Update the app today</source>
        <translation>p. ex. Mettez l’app à jour aujourd’hui</translation>
    </message>
    <message>
        <source>Must show</source>
        <translation>À montrer</translation>
    </message>
    <message>
        <source>Features, screens or moments not to miss</source>
        <translation>Fonctions, écrans ou moments à ne pas manquer</translation>
    </message>
    <message>
        <source>Avoid</source>
        <translation>À éviter</translation>
    </message>
    <message>
        <source>e.g. no prices, no competitor names</source>
        <translation>p. ex. pas de prix, pas de noms de concurrents</translation>
    </message>
</context>
<context>
    <name>FormatDurationCard</name>
    <message>
        <source>Format &amp; duration</source>
        <translation>Format et durée</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Analyse the project to get a duration recommended for your video.</source>
        <translation>Analysez le projet pour obtenir une durée recommandée pour votre vidéo.</translation>
    </message>
    <message>
        <source>Also render in</source>
        <translation>Rendre aussi en</translation>
    </message>
    <message>
        <source>Colour themes</source>
        <translation>Thèmes de couleurs</translation>
    </message>
    <message>
        <source>Same story, voice and music; each format is laid out again and each theme gets its own colours. Pick the best one at the end.</source>
        <translation>Même histoire, même voix et même musique ; chaque format est remis en page et chaque thème a ses propres couleurs. Choisissez la meilleure à la fin.</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>%1 · recommended</source>
        <translation>%1 · recommandé</translation>
    </message>
    <message>
        <source>Each theme uses the app&apos;s real colours and screenshots.</source>
        <translation>Chaque thème utilise les vraies couleurs et captures de l’app.</translation>
    </message>
    <message>
        <source>Nothing ticked: the app&apos;s default theme.</source>
        <translation>Rien de coché : le thème par défaut de l’app.</translation>
    </message>
    <message>
        <source>Recommended: %1 s. %2</source>
        <translation>Recommandé : %1 s. %2</translation>
    </message>
    <message numerus="yes">
        <source>%n videos rendered at once</source>
        <translation>
            <numerusform>%n vidéo rendue à la fois</numerusform>
            <numerusform>%n vidéos rendues à la fois</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GenerateCard</name>
    <message>
        <source>Generate</source>
        <translation>Générer</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Generate video prompt</source>
        <translation>Générer le prompt vidéo</translation>
    </message>
    <message>
        <source>Through Claude Code and your Claude subscription, for the analysis and the storyboard. The video itself is always built with Opus.</source>
        <translation>Avec Claude Code et votre abonnement Claude, pour l’analyse et le storyboard. La vidéo elle-même est toujours construite avec Opus.</translation>
    </message>
    <message>
        <source>Designing the video…</source>
        <translation>Conception de la vidéo…</translation>
    </message>
</context>
<context>
    <name>MotionQuestionnaire</name>
    <message>
        <source>Claude account</source>
        <translation>Compte Claude</translation>
    </message>
    <message>
        <source>The analysis, the prompt and the video build run on this account&apos;s subscription.</source>
        <translation>L’analyse, le prompt et la construction de la vidéo utilisent l’abonnement de ce compte.</translation>
    </message>
</context>
<context>
    <name>MotionRecommendation</name>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
</context>
<context>
    <name>MotionSignInBanner</name>
    <message>
        <source>Check again</source>
        <translation>Vérifier de nouveau</translation>
    </message>
    <message>
        <source>Connect Claude Code</source>
        <translation>Connecter Claude Code</translation>
    </message>
    <message>
        <source>Claude Code isn&apos;t connected</source>
        <translation>Claude Code n’est pas connecté</translation>
    </message>
    <message>
        <source>Motion Studio uses Claude Code with your Claude subscription to analyse the project and design the video. Connect it once, then come back here.</source>
        <translation>Motion Studio utilise Claude Code avec votre abonnement Claude pour analyser le projet et concevoir la vidéo. Connectez-le une fois, puis revenez ici.</translation>
    </message>
</context>
<context>
    <name>MotionStudioPage</name>
    <message>
        <source>Motion Studio</source>
        <translation>Motion Studio</translation>
    </message>
    <message>
        <source>Pick a project and analyse it: Claude proposes videos with every setting recommended. Keep them, or change anything. Claude Code then builds the video and checks every step.</source>
        <translation>Choisissez un projet et analysez-le : Claude propose des vidéos avec tous les réglages recommandés. Gardez-les ou changez ce que vous voulez. Claude Code construit ensuite la vidéo et vérifie chaque étape.</translation>
    </message>
</context>
<context>
    <name>SuggestionField</name>
    <message>
        <source>Or write your own</source>
        <translation>Ou écrivez le vôtre</translation>
    </message>
</context>
<context>
    <name>VisualStyleCard</name>
    <message>
        <source>Visual style</source>
        <translation>Style visuel</translation>
    </message>
    <message>
        <source>Describe the look you want</source>
        <translation>Décrivez le rendu souhaité</translation>
    </message>
    <message>
        <source>Leave empty to use the app&apos;s own</source>
        <translation>Laissez vide pour utiliser celle de l’app</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Pace</source>
        <translation>Rythme</translation>
    </message>
    <message>
        <source>Captions</source>
        <translation>Sous-titres</translation>
    </message>
    <message>
        <source>Primary colour</source>
        <translation>Couleur principale</translation>
    </message>
    <message>
        <source>Accent</source>
        <translation>Accent</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>Calm</source>
        <translation>Calme</translation>
    </message>
    <message>
        <source>Dynamic</source>
        <translation>Dynamique</translation>
    </message>
    <message>
        <source>Punchy</source>
        <translation>Percutant</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Simple</source>
        <translation>Simple</translation>
    </message>
    <message>
        <source>Word by word</source>
        <translation>Mot à mot</translation>
    </message>
    <message>
        <source>Colours and font come from the app&apos;s code; change them if you want.</source>
        <translation>Les couleurs et la police viennent du code de l’app ; changez-les si vous voulez.</translation>
    </message>
    <message>
        <source>Empty colours and font: Claude reads them from the app&apos;s code.</source>
        <translation>Couleurs et police vides : Claude les lit dans le code de l’app.</translation>
    </message>
</context>
</TS>
