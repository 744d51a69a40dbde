<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AIAccountCard</name>
    <message>
        <source>Claude Code</source>
        <translation>Claude Code</translation>
    </message>
    <message>
        <source>Claude Desktop</source>
        <translation>Claude Desktop</translation>
    </message>
    <message>
        <source>%1, %2, %3</source>
        <translation>%1, %2, %3</translation>
    </message>
</context>
<context>
    <name>AccountActions</name>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Open in a terminal</source>
        <translation>Ouvrir dans un terminal</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Check sign-in status</source>
        <translation>Vérifier l’état de connexion</translation>
    </message>
</context>
<context>
    <name>AccountDetailView</name>
    <message>
        <source>Usage</source>
        <translation>Utilisation</translation>
    </message>
    <message>
        <source>Standalone app</source>
        <translation>App autonome</translation>
    </message>
    <message>
        <source>Claude Code keeps local session logs; the Analytics page shows the real token counts read from them.</source>
        <translation>Claude Code conserve des journaux de session locaux ; la page Statistiques affiche les vrais nombres de jetons qui y sont lus.</translation>
    </message>
    <message>
        <source>Not available. Claude Desktop doesn&apos;t expose usage or remaining quota for an account, and Kelvo AI never estimates it as if it were measured.</source>
        <translation>Non disponible. Claude Desktop n’indique ni l’utilisation ni le quota restant d’un compte, et Kelvo AI ne l’estime jamais comme s’il était mesuré.</translation>
    </message>
    <message>
        <source>Runs the official Claude Code CLI with its own configuration folder (CLAUDE_CONFIG_DIR): its sign-in and projects are separate from ~/.claude.</source>
        <translation>Lance la CLI officielle Claude Code avec son propre dossier de configuration (CLAUDE_CONFIG_DIR) : sa connexion et ses projets sont séparés de ~/.claude.</translation>
    </message>
    <message>
        <source>Runs the official Claude app with its own data folder (--user-data-dir): sign-in, history and settings never mix with other accounts. Kelvo AI checks this at every launch.</source>
        <translation>Lance l’app officielle Claude avec son propre dossier de données (--user-data-dir) : connexion, historique et réglages ne se mélangent jamais avec les autres comptes. Kelvo AI le vérifie à chaque lancement.</translation>
    </message>
    <message>
        <source>Anthropic · %1</source>
        <translation>Anthropic · %1</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Sign-in method</source>
        <translation>Méthode de connexion</translation>
    </message>
    <message>
        <source>Official Claude sign-in, in the account&apos;s window</source>
        <translation>Connexion Claude officielle, dans la fenêtre du compte</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>Forfait</translation>
    </message>
    <message>
        <source>Last check</source>
        <translation>Dernière vérification</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Data folder</source>
        <translation>Dossier de données</translation>
    </message>
    <message>
        <source>Show in Files</source>
        <translation>Afficher dans Fichiers</translation>
    </message>
    <message>
        <source>Isolation</source>
        <translation>Isolation</translation>
    </message>
    <message>
        <source>Last used</source>
        <translation>Dernière utilisation</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Créé</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Processus</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Activité</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Jamais</translation>
    </message>
    <message>
        <source>PID %1</source>
        <translation>PID %1</translation>
    </message>
    <message>
        <source>Last action failed</source>
        <translation>La dernière action a échoué</translation>
    </message>
</context>
<context>
    <name>AccountMenu</name>
    <message>
        <source>More actions</source>
        <translation>Plus d’actions</translation>
    </message>
    <message>
        <source>More actions for %1</source>
        <translation>Plus d’actions pour %1</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Modifier…</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Redémarrer</translation>
    </message>
    <message>
        <source>Show standalone app</source>
        <translation>Afficher l’app autonome</translation>
    </message>
    <message>
        <source>Rebuild standalone app</source>
        <translation>Reconstruire l’app autonome</translation>
    </message>
    <message>
        <source>Create standalone app</source>
        <translation>Créer l’app autonome</translation>
    </message>
    <message>
        <source>Sign in…</source>
        <translation>Se connecter…</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Se déconnecter</translation>
    </message>
    <message>
        <source>Show data in Files</source>
        <translation>Afficher les données dans Fichiers</translation>
    </message>
    <message>
        <source>Delete…</source>
        <translation>Supprimer…</translation>
    </message>
</context>
<context>
    <name>AccountNotices</name>
    <message>
        <source>Claude Desktop not found</source>
        <translation>Claude Desktop introuvable</translation>
    </message>
    <message>
        <source>Claude Desktop updated</source>
        <translation>Claude Desktop mis à jour</translation>
    </message>
    <message>
        <source>Something needs attention</source>
        <translation>Un point demande votre attention</translation>
    </message>
</context>
<context>
    <name>AccountsListView</name>
    <message>
        <source>Accounts</source>
        <translation>Comptes</translation>
    </message>
    <message>
        <source>Add account</source>
        <translation>Ajouter un compte</translation>
    </message>
    <message>
        <source>No accounts yet</source>
        <translation>Aucun compte pour l’instant</translation>
    </message>
    <message>
        <source>Add a Claude Desktop or Claude Code account. Each one gets its own sign-in, history and settings.</source>
        <translation>Ajoutez un compte Claude Desktop ou Claude Code. Chacun a sa propre connexion, son historique et ses réglages.</translation>
    </message>
    <message>
        <source>Claude Desktop</source>
        <translation>Claude Desktop</translation>
    </message>
    <message>
        <source>Claude Code</source>
        <translation>Claude Code</translation>
    </message>
    <message>
        <source>%1 account · %2 running</source>
        <translation>%1 compte · %2 en marche</translation>
    </message>
    <message>
        <source>%1 accounts · %2 running</source>
        <translation>%1 comptes · %2 en marche</translation>
    </message>
    <message>
        <source>AI Accounts</source>
        <translation>Comptes IA</translation>
    </message>
</context>
<context>
    <name>AccountsPage</name>
    <message>
        <source>Delete “%1”?</source>
        <translation>Supprimer « %1 » ?</translation>
    </message>
    <message>
        <source>This account&apos;s Claude Code sign-in is deleted; its history and settings go to the Trash. You can restore them from Files until the Trash is emptied.</source>
        <translation>La connexion Claude Code de ce compte est supprimée ; son historique et ses réglages vont à la corbeille. Vous pouvez les restaurer depuis Fichiers tant que la corbeille n’est pas vidée.</translation>
    </message>
    <message>
        <source>This account&apos;s sign-in, history and settings go to the Trash. You can restore them from Files until the Trash is emptied.</source>
        <translation>La connexion, l’historique et les réglages de ce compte vont à la corbeille. Vous pouvez les restaurer depuis Fichiers tant que la corbeille n’est pas vidée.</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Placer dans la corbeille</translation>
    </message>
</context>
<context>
    <name>ClaudeAccountPicker</name>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Follow the steps in the browser, then come back: Kelvo AI checks again by itself.</source>
        <translation>Suivez les étapes dans le navigateur, puis revenez : Kelvo AI vérifie de nouveau de lui-même.</translation>
    </message>
    <message>
        <source>%1 · resets %2</source>
        <translation>%1 · réinitialisation %2</translation>
    </message>
    <message>
        <source>Session (5 h)</source>
        <translation>Session (5 h)</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Semaine</translation>
    </message>
</context>
<context>
    <name>ClaudeAccountPickerRow</name>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Limit reached</source>
        <translation>Limite atteinte</translation>
    </message>
    <message>
        <source>Connect %1</source>
        <translation>Connecter %1</translation>
    </message>
</context>
<context>
    <name>LastUsedText</name>
    <message>
        <source>Never opened</source>
        <translation>Jamais ouvert</translation>
    </message>
    <message>
        <source>Used %1</source>
        <translation>Utilisé %1</translation>
    </message>
</context>
<context>
    <name>ProfileColors</name>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rose</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>Indigo</source>
        <translation>Indigo</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Sarcelle</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Graphite</source>
        <translation>Graphite</translation>
    </message>
</context>
<context>
    <name>ProfileEditor</name>
    <message>
        <source>Add account</source>
        <translation>Ajouter un compte</translation>
    </message>
    <message>
        <source>Edit account</source>
        <translation>Modifier le compte</translation>
    </message>
    <message>
        <source>Provider</source>
        <translation>Fournisseur</translation>
    </message>
    <message>
        <source>Work, Personal, Roblox studio…</source>
        <translation>Travail, Perso, studio Roblox…</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Icône</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>You&apos;ll sign in from a terminal with the official Claude Code login.</source>
        <translation>Vous vous connecterez depuis un terminal avec la connexion officielle de Claude Code.</translation>
    </message>
    <message>
        <source>You&apos;ll sign in the first time you open it.</source>
        <translation>Vous vous connecterez à la première ouverture.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
</context>
<context>
    <name>ProfileSymbols</name>
    <message>
        <source>Person</source>
        <translation>Personne</translation>
    </message>
    <message>
        <source>Briefcase</source>
        <translation>Porte-documents</translation>
    </message>
    <message>
        <source>House</source>
        <translation>Maison</translation>
    </message>
    <message>
        <source>Graduation cap</source>
        <translation>Toque de diplômé</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Étoile</translation>
    </message>
    <message>
        <source>Lightning bolt</source>
        <translation>Éclair</translation>
    </message>
    <message>
        <source>Flame</source>
        <translation>Flamme</translation>
    </message>
    <message>
        <source>Leaf</source>
        <translation>Feuille</translation>
    </message>
    <message>
        <source>Heart</source>
        <translation>Cœur</translation>
    </message>
    <message>
        <source>Moon</source>
        <translation>Lune</translation>
    </message>
    <message>
        <source>Sparkles</source>
        <translation>Étincelles</translation>
    </message>
    <message>
        <source>Globe</source>
        <translation>Globe</translation>
    </message>
    <message>
        <source>Buildings</source>
        <translation>Immeubles</translation>
    </message>
    <message>
        <source>Hammer</source>
        <translation>Marteau</translation>
    </message>
    <message>
        <source>Paintbrush</source>
        <translation>Pinceau</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Livre</translation>
    </message>
    <message>
        <source>Processor</source>
        <translation>Processeur</translation>
    </message>
    <message>
        <source>Game controller</source>
        <translation>Manette de jeu</translation>
    </message>
    <message>
        <source>Aeroplane</source>
        <translation>Avion</translation>
    </message>
    <message>
        <source>Cup and saucer</source>
        <translation>Tasse et soucoupe</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Icône</translation>
    </message>
</context>
<context>
    <name>ProviderPicker</name>
    <message>
        <source>OpenAI Codex CLI</source>
        <translation>OpenAI Codex CLI</translation>
    </message>
    <message>
        <source>Not installed on this computer.</source>
        <translation>Non installé sur cet ordinateur.</translation>
    </message>
    <message>
        <source>ChatGPT</source>
        <translation>ChatGPT</translation>
    </message>
    <message>
        <source>Not supported: Kelvo AI can only manage accounts it can isolate.</source>
        <translation>Non pris en charge : Kelvo AI ne gère que les comptes qu’il peut isoler.</translation>
    </message>
    <message>
        <source>The Claude Code CLI, with its own configuration and sign-in.</source>
        <translation>La CLI Claude Code, avec sa propre configuration et sa propre connexion.</translation>
    </message>
    <message>
        <source>The Claude app, in its own window and data folder.</source>
        <translation>L’app Claude, dans sa propre fenêtre et son propre dossier de données.</translation>
    </message>
</context>
<context>
    <name>StandaloneAppSection</name>
    <message>
        <source>A separate app for this account, launchable from Files or the application menu — even when Kelvo AI is closed.</source>
        <translation>Une app distincte pour ce compte, à lancer depuis Fichiers ou le menu des applications — même quand Kelvo AI est fermé.</translation>
    </message>
    <message>
        <source>In ~/Applications — also in the application menu</source>
        <translation>Dans ~/Applications — aussi dans le menu des applications</translation>
    </message>
    <message>
        <source>Not created</source>
        <translation>Non créée</translation>
    </message>
    <message>
        <source>Create app</source>
        <translation>Créer l’app</translation>
    </message>
    <message>
        <source>Show in Files</source>
        <translation>Afficher dans Fichiers</translation>
    </message>
    <message>
        <source>Remove app</source>
        <translation>Supprimer l’app</translation>
    </message>
</context>
</TS>
