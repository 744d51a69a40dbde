<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Kelvo</name>
    <message>
        <source>Decisions: %1</source>
        <translation>Décisions : %1</translation>
    </message>
    <message>
        <source>%1 file: %2</source>
        <translation>%1 fichier : %2</translation>
    </message>
    <message>
        <source>%1 files: %2</source>
        <translation>%1 fichiers : %2</translation>
    </message>
</context>
<context>
    <name>MemoryEditor</name>
    <message>
        <source>Open</source>
        <translation>Ouverte</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>En cours</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminée</translation>
    </message>
    <message>
        <source>Delete permanently</source>
        <translation>Supprimer définitivement</translation>
    </message>
    <message>
        <source>Delete “%1”?</source>
        <translation>Supprimer « %1 » ?</translation>
    </message>
    <message>
        <source>History · 1 earlier version</source>
        <translation>Historique · 1 version antérieure</translation>
    </message>
    <message>
        <source>History · %1 earlier versions</source>
        <translation>Historique · %1 versions antérieures</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Mark as Verified only what you confirmed in the code or with the team.</source>
        <translation>Ne marquez comme vérifié que ce que vous avez confirmé dans le code ou avec l’équipe.</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Contenu</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archiver</translation>
    </message>
    <message>
        <source>Delete…</source>
        <translation>Supprimer…</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Reliability</source>
        <translation>Fiabilité</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>Scope</source>
        <translation>Portée</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>Written by</source>
        <translation>Écrit par</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Créé</translation>
    </message>
    <message>
        <source>Updated</source>
        <translation>Mis à jour</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <source>No earlier versions.</source>
        <translation>Aucune version antérieure.</translation>
    </message>
    <message>
        <source>Show %1 older version</source>
        <translation>Afficher %1 version plus ancienne</translation>
    </message>
    <message>
        <source>Show %1 older versions</source>
        <translation>Afficher %1 versions plus anciennes</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(vide)</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Archived</source>
        <translation>Archivée</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Créer</translation>
    </message>
    <message>
        <source>The memory and all its versions are removed. Archive it instead to keep it out of AI context but recoverable.</source>
        <translation>La mémoire et toutes ses versions sont supprimées. Archivez-la plutôt pour la garder hors du contexte de l’IA tout en pouvant la récupérer.</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Mémoire</translation>
    </message>
</context>
<context>
    <name>MemoryExplorerPage</name>
    <message>
        <source>Reliability</source>
        <translation>Fiabilité</translation>
    </message>
    <message>
        <source>Select a memory</source>
        <translation>Sélectionnez une mémoire</translation>
    </message>
    <message>
        <source>Pick a memory to read or edit it. Every save keeps the previous version, and the reliability badge always shows whether it&apos;s verified.</source>
        <translation>Choisissez une mémoire pour la lire ou la modifier. Chaque enregistrement garde la version précédente, et le badge de fiabilité indique toujours si elle est vérifiée.</translation>
    </message>
    <message>
        <source>New memory</source>
        <translation>Nouvelle mémoire</translation>
    </message>
    <message>
        <source>Search memory</source>
        <translation>Rechercher dans la mémoire</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
    <message>
        <source>All projects</source>
        <translation>Tous les projets</translation>
    </message>
    <message>
        <source>No sessions yet</source>
        <translation>Aucune session pour l’instant</translation>
    </message>
    <message>
        <source>AIs record sessions with kelvo_log_session.</source>
        <translation>Les IA enregistrent leurs sessions avec kelvo_log_session.</translation>
    </message>
    <message>
        <source>Memory is empty</source>
        <translation>La mémoire est vide</translation>
    </message>
    <message>
        <source>Nothing here</source>
        <translation>Rien ici</translation>
    </message>
    <message>
        <source>Run /setup in a project, or add a memory with +.</source>
        <translation>Lancez /setup dans un projet, ou ajoutez une mémoire avec +.</translation>
    </message>
    <message>
        <source>No memory matches this category and filters.</source>
        <translation>Aucune mémoire ne correspond à cette catégorie et à ces filtres.</translation>
    </message>
    <message>
        <source>No sessions in this project</source>
        <translation>Aucune session dans ce projet</translation>
    </message>
    <message>
        <source>The project filter hides every session. Choose “All projects” to see them.</source>
        <translation>Le filtre de projet masque toutes les sessions. Choisissez «&#xa0;Tous les projets&#xa0;» pour les voir.</translation>
    </message>
    <message>
        <source>Reading the memory…</source>
        <translation>Lecture de la mémoire…</translation>
    </message>
    <message>
        <source>Memory unavailable</source>
        <translation>Mémoire indisponible</translation>
    </message>
    <message>
        <source>Opening the memory…</source>
        <translation>Ouverture de la mémoire…</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Catégories</translation>
    </message>
    <message>
        <source>Memories</source>
        <translation>Mémoires</translation>
    </message>
</context>
<context>
    <name>MemoryRow</name>
    <message>
        <source>Global</source>
        <translation>Global</translation>
    </message>
</context>
<context>
    <name>SessionListModel</name>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
</context>
</TS>
