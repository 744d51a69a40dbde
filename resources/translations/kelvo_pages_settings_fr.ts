<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>AboutSettings</name>
    <message>
        <source>Intelligence for your projects</source>
        <translation>L’intelligence de vos projets</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Project memory for your AI tools, and several Claude accounts side by side, each in its own environment. Your memory stays on this computer.</source>
        <translation>Une mémoire de projet pour vos outils d’IA, et plusieurs comptes Claude côte à côte, chacun dans son propre environnement. Votre mémoire reste sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Claude Desktop updates itself; Kelvo AI notices and checks each account&apos;s isolation again on its next launch. 3D graph: three.js (MIT).</source>
        <translation>Claude Desktop se met à jour seul ; Kelvo AI le remarque et vérifie à nouveau l’isolement de chaque compte à son prochain lancement. Graphe 3D : three.js (MIT).</translation>
    </message>
</context>
<context>
    <name>AccountsSettings</name>
    <message>
        <source>Accounts</source>
        <translation>Comptes</translation>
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
        <source>Open now</source>
        <translation>Ouverts maintenant</translation>
    </message>
    <message>
        <source>Manage accounts…</source>
        <translation>Gérer les comptes…</translation>
    </message>
    <message>
        <source>Account data</source>
        <translation>Données des comptes</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>Show in Files</source>
        <translation>Afficher dans Fichiers</translation>
    </message>
    <message>
        <source>Each account has its own folder named by a fixed identifier: renaming never moves its data. A deleted account goes to the Trash. Standalone apps are created in ~/Applications.</source>
        <translation>Chaque compte a son propre dossier nommé par un identifiant fixe : le renommer ne déplace jamais ses données. Un compte supprimé va à la corbeille. Les apps autonomes sont créées dans ~/Applications.</translation>
    </message>
</context>
<context>
    <name>AppearanceSettings</name>
    <message>
        <source>Collapse the sidebar</source>
        <translation>Réduire la barre latérale</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Thème</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Disposition</translation>
    </message>
    <message>
        <source>Also Ctrl+Alt+S. The window works from 760 × 500; the Dashboard switches to two columns below about 1,200 pixels.</source>
        <translation>Aussi Ctrl+Alt+S. La fenêtre fonctionne à partir de 760 × 500 ; le tableau de bord passe à deux colonnes en dessous d’environ 1 200 pixels.</translation>
    </message>
</context>
<context>
    <name>BackupSettings</name>
    <message>
        <source>Restore this backup?</source>
        <translation>Restaurer cette sauvegarde ?</translation>
    </message>
    <message>
        <source>Restore Memory</source>
        <translation>Restaurer la mémoire</translation>
    </message>
    <message>
        <source>Restore Everything</source>
        <translation>Tout restaurer</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Automatic backups</source>
        <translation>Sauvegardes automatiques</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Choisir…</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Last automatic backup</source>
        <translation>Dernière sauvegarde automatique</translation>
    </message>
    <message>
        <source>Show Folder in Files</source>
        <translation>Afficher le dossier dans Fichiers</translation>
    </message>
    <message>
        <source>Checked when Kelvo AI opens and every hour while it runs. The %1 most recent automatic backups are kept; older ones go to the Trash. Pick a synced cloud folder or one on an external disk to keep a copy off this computer.</source>
        <translation>Vérifié à l’ouverture de Kelvo AI puis toutes les heures. Les %1 sauvegardes automatiques les plus récentes sont conservées ; les plus anciennes vont à la corbeille. Choisissez un dossier synchronisé dans le cloud ou sur un disque externe pour garder une copie hors de cet ordinateur.</translation>
    </message>
    <message>
        <source>Back up</source>
        <translation>Sauvegarder</translation>
    </message>
    <message>
        <source>Back Up Now…</source>
        <translation>Sauvegarder maintenant…</translation>
    </message>
    <message>
        <source>Creates a .kelvobackup folder with the memory (projects, memories, versions, sessions, saved prompts), the account list and the dashboard layouts. Claude&apos;s own data (sign-ins, conversations) isn&apos;t included.</source>
        <translation>Crée un dossier .kelvobackup avec la mémoire (projets, mémoires, versions, sessions, prompts enregistrés), la liste des comptes et les dispositions du tableau de bord. Les données propres à Claude (connexions, conversations) n’en font pas partie.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Restore…</source>
        <translation>Restaurer…</translation>
    </message>
    <message>
        <source>Replaces the memory with the backup&apos;s; the current memory is saved first in %1. “Restore Everything” also adds back accounts missing from the list (existing ones aren&apos;t touched) and the dashboard layouts.</source>
        <translation>Remplace la mémoire par celle de la sauvegarde ; la mémoire actuelle est d’abord enregistrée dans %1. « Tout restaurer » rajoute aussi les comptes absents de la liste (ceux qui existent ne sont pas touchés) et les dispositions du tableau de bord.</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Jamais</translation>
    </message>
    <message>
        <source>Last attempt failed: %1</source>
        <translation>La dernière tentative a échoué : %1</translation>
    </message>
    <message>
        <source>Automatic Backups Folder</source>
        <translation>Dossier des sauvegardes automatiques</translation>
    </message>
    <message>
        <source>Use This Folder</source>
        <translation>Utiliser ce dossier</translation>
    </message>
    <message>
        <source>Back Up</source>
        <translation>Sauvegarder</translation>
    </message>
    <message>
        <source>Back Up Here</source>
        <translation>Sauvegarder ici</translation>
    </message>
    <message>
        <source>From %1: %2, %3, %4. The current memory is replaced (a copy is kept). “Everything” also brings back missing accounts and the dashboard layouts.</source>
        <translation>Du %1 : %2, %3, %4. La mémoire actuelle est remplacée (une copie est conservée). « Tout » rétablit aussi les comptes manquants et les dispositions du tableau de bord.</translation>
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
        <source>%1 memory</source>
        <translation>%1 mémoire</translation>
    </message>
    <message>
        <source>%1 memories</source>
        <translation>%1 mémoires</translation>
    </message>
    <message>
        <source>%1 session</source>
        <translation>%1 session</translation>
    </message>
    <message>
        <source>%1 sessions</source>
        <translation>%1 sessions</translation>
    </message>
    <message>
        <source>Left out of the last backup, as unreadable: %1. The memory is in it.</source>
        <translation>Laissés de côté dans la dernière sauvegarde, car illisibles : %1. La mémoire y est.</translation>
    </message>
    <message>
        <source>Restoring the memory…</source>
        <translation>Restauration de la mémoire…</translation>
    </message>
    <message>
        <source>Backing up the memory…</source>
        <translation>Sauvegarde de la mémoire…</translation>
    </message>
</context>
<context>
    <name>ContextSettings</name>
    <message>
        <source>The context budget was not changed.</source>
        <translation>Le budget de contexte n’a pas été modifié.</translation>
    </message>
    <message>
        <source>~%1 tokens</source>
        <translation>~%1 jetons</translation>
    </message>
    <message>
        <source>Budget per context</source>
        <translation>Budget par contexte</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Used by kelvo_get_context (MCP, /set) and Copy context. Stored in the memory, so the MCP server your AI clients run uses it too. A larger budget gives more context but costs more tokens on every request. Token counts are estimates (≈ 4 characters per token).</source>
        <translation>Utilisé par kelvo_get_context (MCP, /set) et Copier le contexte. Enregistré dans la mémoire, donc le serveur MCP lancé par vos clients d’IA l’utilise aussi. Un budget plus grand donne plus de contexte mais coûte plus de jetons à chaque requête. Les nombres de jetons sont des estimations (≈ 4 caractères par jeton).</translation>
    </message>
    <message>
        <source>How context is built</source>
        <translation>Construction du contexte</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Ordre</translation>
    </message>
    <message>
        <source>Focus match, then Verified, then newest</source>
        <translation>Correspondance au sujet, puis Vérifié, puis le plus récent</translation>
    </message>
    <message>
        <source>Left out</source>
        <translation>Exclus</translation>
    </message>
    <message>
        <source>Outdated memories, finished tasks</source>
        <translation>Mémoires obsolètes, tâches terminées</translation>
    </message>
    <message>
        <source>Marked</source>
        <translation>Signalés</translation>
    </message>
    <message>
        <source>Inferred and Needs Review items</source>
        <translation>Éléments Déduit et À vérifier</translation>
    </message>
</context>
<context>
    <name>GeneralSettings</name>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Same as the system</source>
        <translation>Comme le système</translation>
    </message>
    <message>
        <source>Restart Kelvo AI to switch the language.</source>
        <translation>Redémarrez Kelvo AI pour changer de langue.</translation>
    </message>
    <message>
        <source>Restart Now</source>
        <translation>Redémarrer maintenant</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Démarrage</translation>
    </message>
    <message>
        <source>Open Kelvo AI when you log in</source>
        <translation>Ouvrir Kelvo AI à l’ouverture de session</translation>
    </message>
    <message>
        <source>Closing a window</source>
        <translation>Fermeture d’une fenêtre</translation>
    </message>
    <message>
        <source>Quit an account&apos;s Claude when I close its window</source>
        <translation>Quitter le Claude d’un compte quand je ferme sa fenêtre</translation>
    </message>
    <message>
        <source>Claude keeps running when you close its window. With this on, Kelvo AI quits that account&apos;s Claude a couple of seconds after its last window closes. Only accounts opened by Kelvo AI, never your main Claude. Kelvo AI counts windows through the window manager (minimized ones count as open).</source>
        <translation>Claude continue de tourner quand vous fermez sa fenêtre. Avec cette option, Kelvo AI quitte le Claude de ce compte quelques secondes après la fermeture de sa dernière fenêtre. Seulement les comptes ouverts par Kelvo AI, jamais votre Claude principal. Kelvo AI compte les fenêtres par le gestionnaire de fenêtres (les fenêtres réduites comptent comme ouvertes).</translation>
    </message>
    <message>
        <source>Claude Code conversations</source>
        <translation>Conversations Claude Code</translation>
    </message>
    <message>
        <source>Share Code conversations between accounts</source>
        <translation>Partager les conversations Code entre les comptes</translation>
    </message>
    <message>
        <source>Every account&apos;s Code tab lists the same conversations, so when one account hits its limit you can open another and continue the same conversation. Kelvo AI updates the list of closed accounts only (an open Claude would overwrite it), so an account sees new conversations the next time it opens. Open each account&apos;s Code tab once to include it. Don&apos;t work on the same conversation in two accounts at the same time.</source>
        <translation>L’onglet Code de chaque compte liste les mêmes conversations : quand un compte atteint sa limite, vous pouvez en ouvrir un autre et poursuivre la même conversation. Kelvo AI ne met à jour la liste que des comptes fermés (un Claude ouvert l’écraserait), donc un compte voit les nouvelles conversations à sa prochaine ouverture. Ouvrez une fois l’onglet Code de chaque compte pour l’inclure. Ne travaillez pas sur la même conversation dans deux comptes en même temps.</translation>
    </message>
    <message>
        <source>Quitting</source>
        <translation>Fermeture de l’application</translation>
    </message>
    <message>
        <source>Stop Claude windows when I quit Kelvo AI</source>
        <translation>Arrêter les fenêtres Claude quand je quitte Kelvo AI</translation>
    </message>
    <message>
        <source>Otherwise they stay open and Kelvo AI finds them again next time. Keep Kelvo AI open while an account signs in: it routes the browser&apos;s sign-in link back to the right Claude window.</source>
        <translation>Sinon elles restent ouvertes et Kelvo AI les retrouve la fois suivante. Gardez Kelvo AI ouvert pendant la connexion d’un compte : il renvoie le lien de connexion du navigateur à la bonne fenêtre Claude.</translation>
    </message>
    <message>
        <source>Kelvo AI couldn&apos;t change opening at login: %1</source>
        <translation>Kelvo AI n’a pas pu modifier l’ouverture à la connexion : %1</translation>
    </message>
    <message>
        <source>Windows are counted through the window manager</source>
        <translation>Les fenêtres sont comptées par le gestionnaire de fenêtres</translation>
    </message>
    <message>
        <source>This desktop doesn&apos;t let Kelvo AI count windows, so this switch does nothing here.</source>
        <translation>Ce bureau ne permet pas à Kelvo AI de compter les fenêtres ; cette option est donc sans effet ici.</translation>
    </message>
</context>
<context>
    <name>HooksSettings</name>
    <message>
        <source>Run hooks</source>
        <translation>Exécuter les hooks</translation>
    </message>
    <message>
        <source>Sets disableAllHooks in that account&apos;s settings.json (a backup is kept next to it). Takes effect in new Claude Code sessions. Claude Code has no per-hook switch.</source>
        <translation>Règle disableAllHooks dans le settings.json de ce compte (une copie de sauvegarde est gardée à côté). Prend effet dans les nouvelles sessions Claude Code. Claude Code n’a pas d’interrupteur par hook.</translation>
    </message>
    <message>
        <source>See hooks in Extensions…</source>
        <translation>Voir les hooks dans Extensions…</translation>
    </message>
    <message>
        <source>%1 hook</source>
        <translation>%1 hook</translation>
    </message>
    <message>
        <source>%1 hooks</source>
        <translation>%1 hooks</translation>
    </message>
</context>
<context>
    <name>MCPSettings</name>
    <message>
        <source>Kelvo AI memory server</source>
        <translation>Serveur de mémoire Kelvo AI</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>Missing from the app</source>
        <translation>Absent de l’app</translation>
    </message>
    <message>
        <source>Manage in MCP Servers…</source>
        <translation>Gérer dans Serveurs MCP…</translation>
    </message>
</context>
<context>
    <name>MemorySettings</name>
    <message>
        <source>The memory isn&apos;t available.</source>
        <translation>La mémoire n’est pas disponible.</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Mémoire</translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>Projets</translation>
    </message>
    <message>
        <source>Memories</source>
        <translation>Mémoires</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sessions</translation>
    </message>
    <message>
        <source>Last change</source>
        <translation>Dernière modification</translation>
    </message>
    <message>
        <source>Open Memory…</source>
        <translation>Ouvrir la mémoire…</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Stockage</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Show in Files</source>
        <translation>Afficher dans Fichiers</translation>
    </message>
    <message>
        <source>One SQLite file, shared with the kelvo-mcp server your AI clients run. Back it up in Backup &amp; Restore.</source>
        <translation>Un seul fichier SQLite, partagé avec le serveur kelvo-mcp lancé par vos clients d’IA. Sauvegardez-le dans Sauvegarde et restauration.</translation>
    </message>
</context>
<context>
    <name>PrivacySettings</name>
    <message>
        <source>Stays on this computer</source>
        <translation>Reste sur cet ordinateur</translation>
    </message>
    <message>
        <source>Memory, accounts, layouts</source>
        <translation>Mémoire, comptes, dispositions</translation>
    </message>
    <message>
        <source>This computer only</source>
        <translation>Cet ordinateur uniquement</translation>
    </message>
    <message>
        <source>Claude Code logs</source>
        <translation>Journaux de Claude Code</translation>
    </message>
    <message>
        <source>Read locally, metadata only</source>
        <translation>Lus localement, métadonnées seulement</translation>
    </message>
    <message>
        <source>Analytics reads models, token counts, times, folders and edited file paths from Claude Code&apos;s logs; conversation text is never read or kept.</source>
        <translation>Les statistiques lisent dans les journaux de Claude Code les modèles, les nombres de jetons, les heures, les dossiers et les chemins des fichiers modifiés ; le texte des conversations n’est jamais lu ni conservé.</translation>
    </message>
    <message>
        <source>Leaves this computer</source>
        <translation>Quitte cet ordinateur</translation>
    </message>
    <message>
        <source>Claude API (optional)</source>
        <translation>API Claude (facultatif)</translation>
    </message>
    <message>
        <source>Prompt request and draft</source>
        <translation>Demande et brouillon du prompt</translation>
    </message>
    <message>
        <source>Claude Code</source>
        <translation>Claude Code</translation>
    </message>
    <message>
        <source>Prompt Engineer and Motion Studio requests with project memory, and the files it reads</source>
        <translation>Demandes de l’Ingénieur de prompts et du Studio vidéo avec la mémoire du projet, et les fichiers qu’il lit</translation>
    </message>
    <message>
        <source>Memory server</source>
        <translation>Serveur de mémoire</translation>
    </message>
    <message>
        <source>The memories your Claude clients ask for</source>
        <translation>Les mémoires que vos clients Claude demandent</translation>
    </message>
    <message>
        <source>Usage limits</source>
        <translation>Limites d’utilisation</translation>
    </message>
    <message>
        <source>Each account&apos;s sign-in token, to Anthropic</source>
        <translation>Le jeton de connexion de chaque compte, vers Anthropic</translation>
    </message>
    <message>
        <source>Speech services</source>
        <translation>Services vocaux</translation>
    </message>
    <message>
        <source>Preview text; builds send the voice-over with your keys</source>
        <translation>Texte d’écoute ; les réalisations envoient la voix off avec vos clés</translation>
    </message>
    <message>
        <source>Update checks</source>
        <translation>Recherche de mises à jour</translation>
    </message>
    <message>
        <source>Only when an update feed is set up</source>
        <translation>Seulement si un flux de mises à jour est configuré</translation>
    </message>
    <message>
        <source>The Claude API is used only when you pick that engine in the Prompt Engineer. Claude Code sends what it is given to Anthropic under your account.</source>
        <translation>L’API Claude n’est utilisée que si vous choisissez ce moteur dans l’Ingénieur de prompts. Claude Code envoie ce qu’on lui donne à Anthropic sous votre compte.</translation>
    </message>
    <message>
        <source>Secrets</source>
        <translation>Secrets</translation>
    </message>
    <message>
        <source>Keyring</source>
        <translation>Trousseau</translation>
    </message>
    <message>
        <source>Anthropic API key</source>
        <translation>Clé d’API Anthropic</translation>
    </message>
    <message>
        <source>Speech keys</source>
        <translation>Clés vocales</translation>
    </message>
    <message>
        <source>Private files only you can read</source>
        <translation>Fichiers privés que vous seul pouvez lire</translation>
    </message>
    <message>
        <source>MCP secrets</source>
        <translation>Secrets MCP</translation>
    </message>
    <message>
        <source>Never displayed (names only)</source>
        <translation>Jamais affichés (noms seulement)</translation>
    </message>
    <message>
        <source>Usage cache</source>
        <translation>Cache d’utilisation</translation>
    </message>
    <message>
        <source>Clear Usage Cache</source>
        <translation>Vider le cache d’utilisation</translation>
    </message>
    <message>
        <source>Token counts already read from Claude Code&apos;s logs. Clearing it makes Kelvo AI read the logs again (a few seconds).</source>
        <translation>Les nombres de jetons déjà lus dans les journaux de Claude Code. Le vider fait relire les journaux à Kelvo AI (quelques secondes).</translation>
    </message>
</context>
<context>
    <name>PromptEngineerSettings</name>
    <message>
        <source>Default engine</source>
        <translation>Moteur par défaut</translation>
    </message>
    <message>
        <source>Claude model</source>
        <translation>Modèle Claude</translation>
    </message>
    <message>
        <source>Local runs offline from the project memory. Claude API rewrites the local draft with your own key (AI Providers); only the request and the draft are sent.</source>
        <translation>Le moteur local fonctionne hors ligne à partir de la mémoire du projet. L’API Claude réécrit le brouillon local avec votre propre clé (Fournisseurs d’IA) ; seuls la demande et le brouillon sont envoyés.</translation>
    </message>
    <message>
        <source>Open Prompt Engineer…</source>
        <translation>Ouvrir l’Ingénieur de prompts…</translation>
    </message>
</context>
<context>
    <name>ProvidersSettings</name>
    <message>
        <source>ChatGPT, Codex</source>
        <translation>ChatGPT, Codex</translation>
    </message>
    <message>
        <source>Not supported</source>
        <translation>Non pris en charge</translation>
    </message>
    <message>
        <source>There&apos;s no local app Kelvo AI can run in isolated accounts. ChatGPT still gets project memory through Copy context and the Prompt Engineer&apos;s Send to AI.</source>
        <translation>Il n’existe pas d’app locale que Kelvo AI puisse lancer dans des comptes isolés. ChatGPT reçoit tout de même la mémoire du projet par Copier le contexte et Envoyer à l’IA de l’Ingénieur de prompts.</translation>
    </message>
    <message>
        <source>Claude Desktop</source>
        <translation>Claude Desktop</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>Non installé</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Claude Code</source>
        <translation>Claude Code</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Commande</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Vérification…</translation>
    </message>
    <message>
        <source>Anthropic API</source>
        <translation>API Anthropic</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>Clé d’API</translation>
    </message>
    <message>
        <source>Remove API key</source>
        <translation>Supprimer la clé d’API</translation>
    </message>
    <message>
        <source>Optional, for the Prompt Engineer&apos;s Claude API engine. A %1 subscription doesn&apos;t include API access; keys come from %2.</source>
        <translation>Facultatif, pour le moteur API Claude de l’Ingénieur de prompts. Un abonnement %1 n’inclut pas l’accès à l’API ; les clés viennent de %2.</translation>
    </message>
    <message>
        <source>Saved in the keyring</source>
        <translation>Enregistrée dans le trousseau</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>The key couldn&apos;t be removed: %1</source>
        <translation>La clé n’a pas pu être supprimée : %1</translation>
    </message>
</context>
<context>
    <name>ShortcutsSettings</name>
    <message>
        <source>Command palette</source>
        <translation>Palette de commandes</translation>
    </message>
    <message>
        <source>Dashboard … Analytics</source>
        <translation>Tableau de bord … Statistiques</translation>
    </message>
    <message>
        <source>AI Accounts</source>
        <translation>Comptes IA</translation>
    </message>
    <message>
        <source>Collapse or expand the sidebar</source>
        <translation>Réduire ou déployer la barre latérale</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Generate a prompt (Prompt Engineer)</source>
        <translation>Générer un prompt (Ingénieur de prompts)</translation>
    </message>
    <message>
        <source>Move in the palette</source>
        <translation>Se déplacer dans la palette</translation>
    </message>
    <message>
        <source>↑ ↓  then ↩</source>
        <translation>↑ ↓  puis ↩</translation>
    </message>
    <message>
        <source>Close the palette or a sheet</source>
        <translation>Fermer la palette ou une feuille</translation>
    </message>
    <message>
        <source>Pages are also in the Go menu. Shortcuts can&apos;t be changed in this version.</source>
        <translation>Les pages sont aussi dans le menu Aller. Les raccourcis ne peuvent pas être modifiés dans cette version.</translation>
    </message>
</context>
<context>
    <name>SkillsSettings</name>
    <message>
        <source>Open Skills…</source>
        <translation>Ouvrir les compétences…</translation>
    </message>
    <message>
        <source>Read from each Claude Code account: skills/*/SKILL.md, commands/*.md and agents/*.md.</source>
        <translation>Lus dans chaque compte Claude Code : skills/*/SKILL.md, commands/*.md et agents/*.md.</translation>
    </message>
</context>
<context>
    <name>SyncSettings</name>
    <message>
        <source>Cloud sync</source>
        <translation>Synchronisation cloud</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Clients connected</source>
        <translation>Clients connectés</translation>
    </message>
    <message>
        <source>Last memory change</source>
        <translation>Dernière modification de la mémoire</translation>
    </message>
    <message>
        <source>Kelvo AI keeps everything on this computer. Your AI clients share one memory through the local MCP server: /setup creates a project&apos;s memory, /set loads it in another conversation or account, and sessions are logged with kelvo_log_session. The Dashboard refreshes every 10 seconds.</source>
        <translation>Kelvo AI garde tout sur cet ordinateur. Vos clients d’IA partagent une même mémoire par le serveur MCP local : /setup crée la mémoire d’un projet, /set la charge dans une autre conversation ou un autre compte, et les sessions sont consignées avec kelvo_log_session. Le tableau de bord se rafraîchit toutes les 10 secondes.</translation>
    </message>
    <message>
        <source>Connect clients in MCP Servers…</source>
        <translation>Connecter des clients dans Serveurs MCP…</translation>
    </message>
</context>
</TS>
