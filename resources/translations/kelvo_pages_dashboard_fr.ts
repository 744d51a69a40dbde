<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AccountsBody</name>
    <message>
        <source>Add account</source>
        <translation>Ajouter un compte</translation>
    </message>
    <message>
        <source>No accounts</source>
        <translation>Aucun compte</translation>
    </message>
    <message>
        <source>Add a Claude account in AI Accounts.</source>
        <translation>Ajoutez un compte Claude dans Comptes IA.</translation>
    </message>
    <message>
        <source>of %1 running</source>
        <translation>sur %1 en marche</translation>
    </message>
</context>
<context>
    <name>BentoCell</name>
    <message>
        <source>Move %1 earlier</source>
        <translation>Avancer « %1 »</translation>
    </message>
    <message>
        <source>Move %1 later</source>
        <translation>Reculer « %1 »</translation>
    </message>
    <message>
        <source>Size of %1</source>
        <translation>Taille de « %1 »</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>Retirer « %1 »</translation>
    </message>
</context>
<context>
    <name>DashboardBodies</name>
    <message>
        <source>Connect Claude Code</source>
        <translation>Connecter Claude Code</translation>
    </message>
    <message>
        <source>No projects yet</source>
        <translation>Aucun projet pour l’instant</translation>
    </message>
    <message>
        <source>active of %1</source>
        <translation>actifs sur %1</translation>
    </message>
    <message>
        <source>Memory is empty</source>
        <translation>La mémoire est vide</translation>
    </message>
    <message>
        <source>Memories appear here once an AI runs /setup or remembers something.</source>
        <translation>Les mémoires apparaissent ici dès qu’une IA exécute /setup ou mémorise quelque chose.</translation>
    </message>
    <message>
        <source>Updated %1</source>
        <translation>Mis à jour %1</translation>
    </message>
    <message>
        <source>No open tasks</source>
        <translation>Aucune tâche ouverte</translation>
    </message>
    <message>
        <source>Tasks your AIs record with kelvo_remember show up here.</source>
        <translation>Les tâches que vos IA enregistrent avec kelvo_remember apparaissent ici.</translation>
    </message>
    <message>
        <source>No activity yet</source>
        <translation>Aucune activité pour l’instant</translation>
    </message>
    <message>
        <source>Every memory change and AI session is listed here.</source>
        <translation>Chaque modification de la mémoire et chaque session d’IA sont listées ici.</translation>
    </message>
    <message>
        <source>Nothing to map yet</source>
        <translation>Rien à représenter pour l’instant</translation>
    </message>
    <message>
        <source>The graph grows as projects get memories.</source>
        <translation>Le graphe grandit à mesure que les projets reçoivent des mémoires.</translation>
    </message>
    <message>
        <source>nodes</source>
        <translation>nœuds</translation>
    </message>
    <message>
        <source>links</source>
        <translation>liens</translation>
    </message>
    <message>
        <source>Reading logs…</source>
        <translation>Lecture des journaux…</translation>
    </message>
    <message>
        <source>Claude Code&apos;s local session logs are being read.</source>
        <translation>Les journaux de session locaux de Claude Code sont en cours de lecture.</translation>
    </message>
    <message>
        <source>tokens · last 7 days · Claude Code</source>
        <translation>jetons · 7 derniers jours · Claude Code</translation>
    </message>
    <message>
        <source>%1 requests · %2 output</source>
        <translation>%1 requêtes · %2 en sortie</translation>
    </message>
    <message>
        <source>contexts served</source>
        <translation>contextes servis</translation>
    </message>
    <message>
        <source>~%1 tokens · estimate</source>
        <translation>~%1 jetons · estimation</translation>
    </message>
    <message>
        <source>No context served yet</source>
        <translation>Aucun contexte servi pour l’instant</translation>
    </message>
    <message>
        <source>%1 request · %2 output</source>
        <translation>%1 requête · %2 en sortie</translation>
    </message>
    <message>
        <source>%1 project</source>
        <translation>%1 projet</translation>
    </message>
    <message>
        <source>%1 projects</source>
        <translation>%1 projets</translation>
    </message>
    <message>
        <source>memory in %1</source>
        <translation>mémoire dans %1</translation>
    </message>
    <message>
        <source>memories in %1</source>
        <translation>mémoires dans %1</translation>
    </message>
    <message>
        <source>node</source>
        <translation>nœud</translation>
    </message>
    <message>
        <source>link</source>
        <translation>lien</translation>
    </message>
    <message>
        <source>context served</source>
        <translation>contexte servi</translation>
    </message>
</context>
<context>
    <name>DashboardPage</name>
    <message>
        <source>Add widget</source>
        <translation>Ajouter un widget</translation>
    </message>
    <message>
        <source>Good morning.</source>
        <translation>Bonjour.</translation>
    </message>
    <message>
        <source>Good afternoon.</source>
        <translation>Bon après-midi.</translation>
    </message>
    <message>
        <source>Good evening.</source>
        <translation>Bonsoir.</translation>
    </message>
    <message>
        <source>Your workspace is ready.</source>
        <translation>Votre espace de travail est prêt.</translation>
    </message>
    <message>
        <source>Dashboard layouts</source>
        <translation>Dispositions du tableau de bord</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>Personnaliser</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Memory unavailable</source>
        <translation>Mémoire indisponible</translation>
    </message>
    <message>
        <source>Memory empty</source>
        <translation>Mémoire vide</translation>
    </message>
    <message>
        <source>Memory up to date · last change %1</source>
        <translation>Mémoire à jour · dernière modification %1</translation>
    </message>
    <message>
        <source>The dashboard layouts couldn&apos;t be saved</source>
        <translation>Les dispositions du tableau de bord n’ont pas pu être enregistrées</translation>
    </message>
    <message>
        <source>Couldn&apos;t read layouts.json</source>
        <translation>Impossible de lire layouts.json</translation>
    </message>
    <message>
        <source>%1. The Default layout is shown meanwhile; the file is kept aside, so nothing it holds is lost.</source>
        <translation>%1. La disposition par défaut est affichée en attendant ; le fichier est mis de côté, rien de ce qu’il contient n’est perdu.</translation>
    </message>
    <message>
        <source>Opening the memory…</source>
        <translation>Ouverture de la mémoire…</translation>
    </message>
    <message>
        <source>Reading the memory…</source>
        <translation>Lecture de la mémoire…</translation>
    </message>
</context>
<context>
    <name>DashboardWidgetContent</name>
    <message>
        <source>Connect Claude Code, then run /setup in a project.</source>
        <translation>Connectez Claude Code, puis exécutez /setup dans un projet.</translation>
    </message>
    <message>
        <source>Memory unavailable</source>
        <translation>Mémoire indisponible</translation>
    </message>
    <message>
        <source>The memory couldn&apos;t be read. Settings › Memory says why.</source>
        <translation>La mémoire n’a pas pu être lue. Réglages › Mémoire dit pourquoi.</translation>
    </message>
    <message>
        <source>Opening the memory…</source>
        <translation>Ouverture de la mémoire…</translation>
    </message>
    <message>
        <source>Reading the memory…</source>
        <translation>Lecture de la mémoire…</translation>
    </message>
</context>
<context>
    <name>LayoutMenu</name>
    <message>
        <source>Layout</source>
        <translation>Disposition</translation>
    </message>
    <message>
        <source>New layout</source>
        <translation>Nouvelle disposition</translation>
    </message>
    <message>
        <source>Layout %1</source>
        <translation>Disposition %1</translation>
    </message>
    <message>
        <source>Duplicate “%1”</source>
        <translation>Dupliquer « %1 »</translation>
    </message>
    <message>
        <source>%1 copy</source>
        <translation>%1 copie</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Renommer…</translation>
    </message>
    <message>
        <source>Reset widgets</source>
        <translation>Réinitialiser les widgets</translation>
    </message>
    <message>
        <source>Delete layout</source>
        <translation>Supprimer la disposition</translation>
    </message>
</context>
<context>
    <name>MiniGraph</name>
    <message>
        <source>%1 memories around the most recent project</source>
        <translation>%1 mémoires autour du projet le plus récent</translation>
    </message>
    <message>
        <source>%1 memory around the most recent project</source>
        <translation>%1 mémoire autour du projet le plus récent</translation>
    </message>
</context>
<context>
    <name>RenameLayoutDialog</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Rename layout</source>
        <translation>Renommer la disposition</translation>
    </message>
</context>
<context>
    <name>WidgetLibrary</name>
    <message>
        <source>Widget library</source>
        <translation>Bibliothèque de widgets</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>WidgetLibraryTile</name>
    <message>
        <source>On dashboard</source>
        <translation>Sur le tableau de bord</translation>
    </message>
</context>
</TS>
