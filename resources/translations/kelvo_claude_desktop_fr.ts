<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>ClaudeAppError</name>
    <message>
        <source>That Claude Desktop instance has quit.</source>
        <translation>Cette instance de Claude Desktop s’est fermée.</translation>
    </message>
    <message>
        <source>“%1” is not the name of a desktop entry.</source>
        <translation>« %1 » n’est pas le nom d’une entrée de bureau.</translation>
    </message>
    <message>
        <source>xdg-mime couldn&apos;t be started: </source>
        <translation>xdg-mime n’a pas pu être lancé : </translation>
    </message>
    <message>
        <source>xdg-mime didn&apos;t finish.</source>
        <translation>xdg-mime ne s’est pas terminé.</translation>
    </message>
    <message>
        <source>xdg-mime failed with status %1.</source>
        <translation>xdg-mime a échoué avec le code %1.</translation>
    </message>
    <message>
        <source>Claude Desktop isn&apos;t installed. Get it from %1.</source>
        <translation>Claude Desktop n’est pas installé. Téléchargez-le sur %1.</translation>
    </message>
    <message>
        <source>Allow Kelvo AI to control Claude in system settings › Privacy &amp; Security › Automation.</source>
        <translation>Autorisez Kelvo AI à contrôler Claude dans les réglages du système › Confidentialité et sécurité › Automatisation.</translation>
    </message>
</context>
</TS>
