<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AssetsCard</name>
    <message>
        <source>Resources</source>
        <translation>Ressources</translation>
    </message>
    <message>
        <source>Files Claude found in the project for this video. Untick what shouldn&apos;t be used.</source>
        <translation>Fichiers que Claude a trouvés dans le projet pour cette vidéo. Décochez ce qui ne doit pas servir.</translation>
    </message>
    <message>
        <source>Extra folder: screenshots, recordings…</source>
        <translation>Dossier en plus : captures, enregistrements…</translation>
    </message>
    <message>
        <source>Choose a folder…</source>
        <translation>Choisir un dossier…</translation>
    </message>
    <message>
        <source>The analysis finds the logo, screens and fonts in the project by itself. Without them, Claude rebuilds the UI from the app&apos;s code.</source>
        <translation>L’analyse trouve d’elle-même le logo, les écrans et les polices du projet. Sans eux, Claude reconstruit l’interface à partir du code de l’app.</translation>
    </message>
    <message>
        <source>For the best result, add:</source>
        <translation>Pour un meilleur résultat, ajoutez :</translation>
    </message>
    <message>
        <source>• %1</source>
        <translation>• %1</translation>
    </message>
</context>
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
    <name>HistoryCard</name>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
</context>
<context>
    <name>HistoryRow</name>
    <message>
        <source>Delete from history</source>
        <translation>Supprimer de l’historique</translation>
    </message>
</context>
<context>
    <name>IdeaCard</name>
    <message>
        <source>Video idea</source>
        <translation>Idée de vidéo</translation>
    </message>
    <message>
        <source>e.g. Ad, 2.0 update showcase</source>
        <translation>p. ex. Publicité, présentation de la mise à jour 2.0</translation>
    </message>
    <message>
        <source>Pick an idea above or describe your own: the story, the features, the moment that matters.</source>
        <translation>Choisissez une idée ci-dessus ou décrivez la vôtre : l’histoire, les fonctions, le moment qui compte.</translation>
    </message>
    <message>
        <source>Recommend settings for this idea</source>
        <translation>Recommander des réglages pour cette idée</translation>
    </message>
    <message>
        <source>Kind of video</source>
        <translation>Type de vidéo</translation>
    </message>
    <message>
        <source>What should it show?</source>
        <translation>Que doit-elle montrer ?</translation>
    </message>
</context>
<context>
    <name>KeyEntry</name>
    <message>
        <source>%1 API key</source>
        <translation>Clé d’API %1</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Region (e.g. switzerlandnorth)</source>
        <translation>Région (p. ex. switzerlandnorth)</translation>
    </message>
    <message>
        <source>Get a key</source>
        <translation>Obtenir une clé</translation>
    </message>
    <message>
        <source>Stored in a private file on this computer, never in a prompt.</source>
        <translation>Conservée dans un fichier privé sur cet ordinateur, jamais dans un prompt.</translation>
    </message>
</context>
<context>
    <name>MotionOutput</name>
    <message>
        <source>Claude is designing the storyboard…</source>
        <translation>Claude conçoit le storyboard…</translation>
    </message>
    <message>
        <source>No video yet</source>
        <translation>Pas encore de vidéo</translation>
    </message>
    <message>
        <source>Analyse the project, pick an idea and generate. Claude asks for anything missing, then Claude Code builds the video and checks each step.</source>
        <translation>Analysez le projet, choisissez une idée et générez. Claude demande ce qui manque, puis Claude Code construit la vidéo et vérifie chaque étape.</translation>
    </message>
</context>
<context>
    <name>MotionProjectCard</name>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
    <message>
        <source>Analyse the project</source>
        <translation>Analyser le projet</translation>
    </message>
    <message>
        <source>Reading the code, the memory and the images. This takes a minute or two.</source>
        <translation>Lecture du code, de la mémoire et des images. Cela prend une minute ou deux.</translation>
    </message>
    <message>
        <source>No project</source>
        <translation>Aucun projet</translation>
    </message>
    <message>
        <source>Claude is reading the project…</source>
        <translation>Claude lit le projet…</translation>
    </message>
    <message>
        <source>Analyse again</source>
        <translation>Analyser de nouveau</translation>
    </message>
    <message>
        <source>Claude reads the code, the memory and the images of the project, then proposes videos with every setting already chosen. You can also fill everything in yourself.</source>
        <translation>Claude lit le code, la mémoire et les images du projet, puis propose des vidéos avec tous les réglages déjà choisis. Vous pouvez aussi tout remplir vous-même.</translation>
    </message>
    <message>
        <source>%1 memory used to know the product</source>
        <translation>%1 mémoire utilisée pour connaître le produit</translation>
    </message>
    <message>
        <source>%1 memories used to know the product</source>
        <translation>%1 mémoires utilisées pour connaître le produit</translation>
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
        <translation>Le Studio vidéo utilise Claude Code avec votre abonnement Claude pour analyser le projet et concevoir la vidéo. Connectez-le une fois, puis revenez ici.</translation>
    </message>
</context>
<context>
    <name>MotionStudioPage</name>
    <message>
        <source>Motion Studio</source>
        <translation>Studio vidéo</translation>
    </message>
    <message>
        <source>Pick a project and analyse it: Claude proposes videos with every setting recommended. Keep them, or change anything. Claude Code then builds the video and checks every step.</source>
        <translation>Choisissez un projet et analysez-le : Claude propose des vidéos avec tous les réglages recommandés. Gardez-les ou changez ce que vous voulez. Claude Code construit ensuite la vidéo et vérifie chaque étape.</translation>
    </message>
    <message>
        <source>Prompt copied</source>
        <translation>Prompt copié</translation>
    </message>
</context>
<context>
    <name>MusicCard</name>
    <message>
        <source>Upbeat electronic, 120 BPM</source>
        <translation>Électro entraînante, 120 BPM</translation>
    </message>
    <message>
        <source>Soft ambient</source>
        <translation>Ambiance douce</translation>
    </message>
    <message>
        <source>Cinematic build-up</source>
        <translation>Montée cinématique</translation>
    </message>
    <message>
        <source>Lo-fi chill</source>
        <translation>Lo-fi détendue</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musique</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>No music</source>
        <translation>Pas de musique</translation>
    </message>
    <message>
        <source>My own track</source>
        <translation>Mon propre morceau</translation>
    </message>
    <message>
        <source>ElevenLabs Music (AI)</source>
        <translation>ElevenLabs Music (IA)</translation>
    </message>
    <message>
        <source>Composed by Claude</source>
        <translation>Composée par Claude</translation>
    </message>
    <message>
        <source>Genre, tempo, energy</source>
        <translation>Genre, tempo, énergie</translation>
    </message>
    <message>
        <source>Mood</source>
        <translation>Ambiance</translation>
    </message>
    <message>
        <source>No track yet: Claude leaves a slot for one</source>
        <translation>Pas encore de morceau : Claude lui laisse une place</translation>
    </message>
    <message>
        <source>Choose a track…</source>
        <translation>Choisir un morceau…</translation>
    </message>
    <message>
        <source>Free libraries: check each track&apos;s licence allows commercial use on social networks, and keep it with the video.</source>
        <translation>Bibliothèques gratuites : vérifiez que la licence de chaque morceau permet un usage commercial sur les réseaux sociaux, et gardez-la avec la vidéo.</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Audio (%1)</source>
        <translation>Audio (%1)</translation>
    </message>
</context>
<context>
    <name>ResultView</name>
    <message>
        <source>Voiceover script</source>
        <translation>Texte de la voix off</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musique</translation>
    </message>
    <message>
        <source>Hook: %1</source>
        <translation>Accroche : %1</translation>
    </message>
    <message>
        <source>Build with Claude Code</source>
        <translation>Construire avec Claude Code</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Regenerate</source>
        <translation>Régénérer</translation>
    </message>
    <message>
        <source>Build opens a terminal on Claude Code (Opus, max effort) in the video&apos;s folder and sends it the prompt: it reads your project, renders the video and checks every step.</source>
        <translation>Construire ouvre un terminal sur Claude Code (Opus, effort maximal) dans le dossier de la vidéo et lui envoie le prompt : il lit votre projet, rend la vidéo et vérifie chaque étape.</translation>
    </message>
    <message>
        <source>Claude needs a few answers for the best result</source>
        <translation>Claude a besoin de quelques réponses pour le meilleur résultat</translation>
    </message>
    <message>
        <source>Your answer (leave empty to keep Claude&apos;s assumption)</source>
        <translation>Votre réponse (laissez vide pour garder l’hypothèse de Claude)</translation>
    </message>
    <message>
        <source>Regenerate with my answers</source>
        <translation>Régénérer avec mes réponses</translation>
    </message>
    <message>
        <source>Storyboard · %1 scenes · %2 s</source>
        <translation>Storyboard · %1 scènes · %2 s</translation>
    </message>
    <message>
        <source>On screen: %1</source>
        <translation>À l’écran : %1</translation>
    </message>
    <message>
        <source>Voice: %1</source>
        <translation>Voix : %1</translation>
    </message>
    <message>
        <source>Prompt for Claude Code · %1 memories used</source>
        <translation>Prompt pour Claude Code · %1 mémoires utilisées</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Prompt</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Storyboard · %1 scene · %2 s</source>
        <translation>Storyboard · %1 scène · %2 s</translation>
    </message>
    <message>
        <source>Prompt for Claude Code · %1 memory used</source>
        <translation>Prompt pour Claude Code · %1 mémoire utilisée</translation>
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
<context>
    <name>VoiceCard</name>
    <message>
        <source>Voiceover</source>
        <translation>Voix off</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>Remove key</source>
        <translation>Supprimer la clé</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Voix</translation>
    </message>
    <message>
        <source>No voice for this language with this service.</source>
        <translation>Aucune voix pour cette langue avec ce service.</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Text to hear</source>
        <translation>Texte à écouter</translation>
    </message>
    <message>
        <source>Listen</source>
        <translation>Écouter</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>The speaking speed is set scene by scene when the video is built, to fit the timing.</source>
        <translation>La vitesse de parole est réglée scène par scène à la construction de la vidéo, pour tenir le minutage.</translation>
    </message>
    <message>
        <source>Key saved · %1</source>
        <translation>Clé enregistrée · %1</translation>
    </message>
    <message>
        <source>Key saved</source>
        <translation>Clé enregistrée</translation>
    </message>
    <message>
        <source>Choose a voice</source>
        <translation>Choisir une voix</translation>
    </message>
    <message>
        <source>Neutral</source>
        <translation>Neutre</translation>
    </message>
    <message>
        <source>Speaking…</source>
        <translation>Lecture…</translation>
    </message>
</context>
</TS>
