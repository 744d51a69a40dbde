<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AccountLinkRelay</name>
    <message>
        <source>Couldn&apos;t receive claude:// sign-in links: </source>
        <translation>Impossible de recevoir les liens de connexion claude:// : </translation>
    </message>
    <message>
        <source>The sign-in link couldn&apos;t be passed to Claude: </source>
        <translation>Le lien de connexion n’a pas pu être transmis à Claude : </translation>
    </message>
    <message>
        <source>Claude Desktop didn&apos;t take the link in time.</source>
        <translation>Claude Desktop n’a pas pris le lien à temps.</translation>
    </message>
</context>
<context>
    <name>AppGenerator</name>
    <message>
        <source>Couldn&apos;t copy the launcher: %1</source>
        <translation>Impossible de copier le lanceur : %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t delete %1.</source>
        <translation>Impossible de supprimer %1.</translation>
    </message>
    <message>
        <source>Couldn&apos;t move the app to %1.</source>
        <translation>Impossible de déplacer l’app vers %1.</translation>
    </message>
    <message>
        <source>Couldn&apos;t add the app to the desktop&apos;s menus: %1</source>
        <translation>Impossible d’ajouter l’app aux menus du bureau : %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t create the folder %1.</source>
        <translation>Impossible de créer le dossier %1.</translation>
    </message>
</context>
<context>
    <name>AppGeneratorError</name>
    <message>
        <source>“%1” already exists in Applications and wasn&apos;t created for this account. Rename the account or move that app.</source>
        <translation>« %1 » existe déjà dans Applications et n’a pas été créée pour ce compte. Renommez le compte ou déplacez cette app.</translation>
    </message>
    <message>
        <source>The launcher is missing from Kelvo AI. Rebuild the app.</source>
        <translation>Le lanceur est absent de Kelvo AI. Reconstruisez l’app.</translation>
    </message>
    <message>
        <source>Couldn&apos;t create the icon.</source>
        <translation>Impossible de créer l’icône.</translation>
    </message>
    <message>
        <source>The account&apos;s name holds a control character that the app&apos;s menu entry can&apos;t carry. Rename the account.</source>
        <translation>Le nom du compte contient un caractère de contrôle que l’entrée de menu de l’app ne peut pas porter. Renommez le compte.</translation>
    </message>
</context>
<context>
    <name>ClaudeCodeAccount</name>
    <message>
        <source>Default account</source>
        <translation>Compte par défaut</translation>
    </message>
</context>
<context>
    <name>Profile</name>
    <message>
        <source>An account in profiles.json is invalid: %1</source>
        <translation>Un compte de profiles.json n’est pas valide : %1</translation>
    </message>
    <message>
        <source>“%1” is not a date.</source>
        <translation>« %1 » n’est pas une date.</translation>
    </message>
    <message>
        <source>“%1” is not an ISO 8601 date: %2</source>
        <translation>« %1 » n’est pas une date ISO 8601 : %2</translation>
    </message>
    <message>
        <source>“%1” is missing.</source>
        <translation>« %1 » est absent.</translation>
    </message>
    <message>
        <source>“%1” is not a text.</source>
        <translation>« %1 » n’est pas un texte.</translation>
    </message>
    <message>
        <source>an element is not an object.</source>
        <translation>un élément n’est pas un objet.</translation>
    </message>
    <message>
        <source>“id” is not a UUID: %1</source>
        <translation>« id » n’est pas un UUID : %1</translation>
    </message>
    <message>
        <source>unknown provider “%1”.</source>
        <translation>fournisseur « %1 » inconnu.</translation>
    </message>
    <message>
        <source>unknown colour “%1”.</source>
        <translation>couleur « %1 » inconnue.</translation>
    </message>
    <message>
        <source>“createdAt” is missing.</source>
        <translation>« createdAt » est absent.</translation>
    </message>
</context>
<context>
    <name>ProfileManager</name>
    <message>
        <source>Couldn&apos;t read profiles.json: </source>
        <translation>Impossible de lire profiles.json : </translation>
    </message>
    <message>
        <source>Claude Desktop was updated from %1 to %2. Each account&apos;s isolation is checked again on its next launch.</source>
        <translation>Claude Desktop a été mis à jour de %1 à %2. L’isolation de chaque compte est de nouveau vérifiée à son prochain lancement.</translation>
    </message>
    <message>
        <source>Couldn&apos;t save the accounts: </source>
        <translation>Impossible d’enregistrer les comptes : </translation>
    </message>
    <message>
        <source>Stop this account&apos;s Claude window before deleting it.</source>
        <translation>Arrêtez la fenêtre Claude de ce compte avant de le supprimer.</translation>
    </message>
    <message>
        <source>Couldn&apos;t delete: </source>
        <translation>Impossible de supprimer : </translation>
    </message>
    <message>
        <source>Couldn&apos;t create the app: </source>
        <translation>Impossible de créer l’app : </translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the app: </source>
        <translation>Impossible de supprimer l’app : </translation>
    </message>
    <message>
        <source>Couldn&apos;t launch: </source>
        <translation>Impossible de lancer : </translation>
    </message>
    <message>
        <source>Claude didn&apos;t use this account&apos;s folder, so isolation isn&apos;t guaranteed: the window was stopped. A Claude update may have changed how it works.</source>
        <translation>Claude n’a pas utilisé le dossier de ce compte, l’isolation n’est donc pas garantie : la fenêtre a été arrêtée. Une mise à jour de Claude a peut-être changé son fonctionnement.</translation>
    </message>
    <message>
        <source>Claude Code: </source>
        <translation>Claude Code : </translation>
    </message>
    <message>
        <source>No terminal could be started. Run %1 yourself.</source>
        <translation>Aucun terminal n’a pu être démarré. Lancez %1 vous-même.</translation>
    </message>
</context>
<context>
    <name>ProfileStore</name>
    <message>
        <source>profiles.json is not valid JSON: %1 (at byte %2)</source>
        <translation>profiles.json n’est pas un JSON valide : %1 (à l’octet %2)</translation>
    </message>
    <message>
        <source>profiles.json does not hold a list of accounts.</source>
        <translation>profiles.json ne contient pas de liste de comptes.</translation>
    </message>
</context>
<context>
    <name>SignInCheck</name>
    <message>
        <source>Claude Code: </source>
        <translation>Claude Code : </translation>
    </message>
</context>
</TS>
