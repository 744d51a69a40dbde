<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>PromptEngineerPage</name>
    <message>
        <source>Prompt Engineer</source>
        <translation>Ingénieur de prompts</translation>
    </message>
    <message>
        <source>Turns a request into precise instructions, using only what Kelvo AI knows about the project.</source>
        <translation>Transforme une demande en instructions précises, avec uniquement ce que Kelvo AI sait du projet.</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
    <message>
        <source>No project</source>
        <translation>Aucun projet</translation>
    </message>
    <message>
        <source>Describe what you want to build…</source>
        <translation>Décrivez ce que vous voulez construire…</translation>
    </message>
    <message>
        <source>Request</source>
        <translation>Demande</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Target AI</source>
        <translation>IA cible</translation>
    </message>
    <message>
        <source>Engine</source>
        <translation>Moteur</translation>
    </message>
    <message>
        <source>Generate Optimized Prompt</source>
        <translation>Générer le prompt optimisé</translation>
    </message>
    <message>
        <source>Generating…</source>
        <translation>Génération…</translation>
    </message>
    <message>
        <source>Runs on this computer from the project memory. Nothing leaves your computer, but the request is kept as written.</source>
        <translation>S’exécute sur cet ordinateur à partir de la mémoire du projet. Rien ne quitte votre ordinateur, mais la demande reste telle qu’écrite.</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Claude rewrites the request with the project memory, through Claude Code and your Claude subscription. No API key. Sends the request and the memory used to Claude.</source>
        <translation>Claude réécrit la demande avec la mémoire du projet, via Claude Code et votre abonnement Claude. Sans clé d’API. Envoie la demande et la mémoire utilisée à Claude.</translation>
    </message>
    <message>
        <source>API key saved in the keyring</source>
        <translation>Clé d’API enregistrée dans le trousseau</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Anthropic API key (sk-ant-…)</source>
        <translation>Clé d’API Anthropic (sk-ant-…)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Uses your own key from console.anthropic.com, billed per use. A Claude subscription (claude.ai) does not include API access. Only the request and the draft prompt are sent.</source>
        <translation>Utilise votre propre clé de console.anthropic.com, facturée à l’usage. Un abonnement Claude (claude.ai) n’inclut pas l’accès à l’API. Seuls la demande et le brouillon du prompt sont envoyés.</translation>
    </message>
    <message>
        <source>Building the prompt…</source>
        <translation>Construction du prompt…</translation>
    </message>
    <message>
        <source>No prompt yet</source>
        <translation>Aucun prompt pour l’instant</translation>
    </message>
    <message>
        <source>Pick a project, describe the change, and generate. Kelvo AI adds the memory, files, constraints and checks it knows about.</source>
        <translation>Choisissez un projet, décrivez la modification, puis générez. Kelvo AI ajoute la mémoire, les fichiers, les contraintes et les vérifications qu’il connaît.</translation>
    </message>
    <message>
        <source>Saved prompts · %1</source>
        <translation>Prompts enregistrés · %1</translation>
    </message>
    <message>
        <source>%1 · %2 · %3 · %4</source>
        <translation>%1 · %2 · %3 · %4</translation>
    </message>
    <message>
        <source>Delete saved prompt</source>
        <translation>Supprimer le prompt enregistré</translation>
    </message>
    <message>
        <source>%1 memory available</source>
        <translation>%1 mémoire disponible</translation>
    </message>
    <message>
        <source>%1 memories available</source>
        <translation>%1 mémoires disponibles</translation>
    </message>
</context>
<context>
    <name>PromptResultView</name>
    <message>
        <source>Memory used · %1</source>
        <translation>Mémoire utilisée · %1</translation>
    </message>
    <message>
        <source>No memory matched this request.</source>
        <translation>Aucune mémoire ne correspond à cette demande.</translation>
    </message>
    <message>
        <source>Questions to answer</source>
        <translation>Questions à trancher</translation>
    </message>
    <message>
        <source>Nothing.</source>
        <translation>Rien.</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>No known file matches this request.</source>
        <translation>Aucun fichier connu ne correspond à cette demande.</translation>
    </message>
    <message>
        <source>Constraints</source>
        <translation>Contraintes</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>Étapes</translation>
    </message>
    <message>
        <source>Validation</source>
        <translation>Validation</translation>
    </message>
    <message>
        <source>Objective</source>
        <translation>Objectif</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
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
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Send to AI</source>
        <translation>Envoyer à l’IA</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Prompt</translation>
    </message>
    <message>
        <source>Token Intelligence</source>
        <translation>Analyse des jetons</translation>
    </message>
    <message>
        <source>Estimates · ≈ 4 characters per token</source>
        <translation>Estimations · ≈ 4 caractères par jeton</translation>
    </message>
    <message>
        <source>Request</source>
        <translation>Demande</translation>
    </message>
    <message>
        <source>Optimized prompt</source>
        <translation>Prompt optimisé</translation>
    </message>
    <message>
        <source>Memory added</source>
        <translation>Mémoire ajoutée</translation>
    </message>
    <message>
        <source>Full memory would be</source>
        <translation>Mémoire complète</translation>
    </message>
    <message>
        <source>Saved vs full memory</source>
        <translation>Économie sur la mémoire complète</translation>
    </message>
    <message>
        <source>Outdated / done left out</source>
        <translation>Obsolètes / terminées écartées</translation>
    </message>
</context>
</TS>
