<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>BackupActions</name>
    <message>
        <source>Saved %1 in %2.</source>
        <translation>%1 enregistrée dans %2.</translation>
    </message>
    <message>
        <source>Backup failed: %1</source>
        <translation>La sauvegarde a échoué : %1</translation>
    </message>
    <message>
        <source>Restore failed: %1</source>
        <translation>La restauration a échoué : %1</translation>
    </message>
    <message>
        <source>Memory restored. The previous memory was saved as %1.</source>
        <translation>Mémoire restaurée. La mémoire précédente a été enregistrée sous %1.</translation>
    </message>
    <message>
        <source>No account was missing.</source>
        <translation>Aucun compte ne manquait.</translation>
    </message>
    <message>
        <source>The accounts couldn&apos;t be added back: %1.</source>
        <translation>Les comptes n’ont pas pu être rajoutés : %1.</translation>
    </message>
    <message>
        <source>Dashboard layouts restored.</source>
        <translation>Dispositions du tableau de bord restaurées.</translation>
    </message>
    <message>
        <source>The dashboard layouts couldn&apos;t be restored: %1.</source>
        <translation>Les dispositions du tableau de bord n’ont pas pu être restaurées : %1.</translation>
    </message>
    <message>
        <source>Left out, as unreadable: %1.</source>
        <translation>Laissés de côté, car illisibles : %1.</translation>
    </message>
    <message>
        <source>1 account added back.</source>
        <translation>1 compte rajouté.</translation>
    </message>
    <message>
        <source>%1 accounts added back.</source>
        <translation>%1 comptes rajoutés.</translation>
    </message>
</context>
<context>
    <name>ClaudeCodeVersion</name>
    <message>
        <source>Unknown</source>
        <translation>Inconnue</translation>
    </message>
</context>
</TS>
