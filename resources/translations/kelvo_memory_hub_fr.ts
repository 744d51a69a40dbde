<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>KelvoHub</name>
    <message>
        <source>Claude Code</source>
        <translation>Claude Code</translation>
    </message>
    <message>
        <source>Your default configuration (~/.claude), also used by Claude Desktop&apos;s Code tab</source>
        <translation>Votre configuration par défaut (~/.claude), utilisée aussi par l’onglet Code de Claude Desktop</translation>
    </message>
    <message>
        <source>Claude Desktop</source>
        <translation>Claude Desktop</translation>
    </message>
    <message>
        <source>Your main Claude app · chat, and its Code tab</source>
        <translation>Votre app Claude principale · la discussion et son onglet Code</translation>
    </message>
    <message>
        <source>Claude Code account</source>
        <translation>Compte Claude Code</translation>
    </message>
    <message>
        <source>Claude Desktop account · chat, and its Code tab</source>
        <translation>Compte Claude Desktop · la discussion et son onglet Code</translation>
    </message>
    <message>
        <source>Chat connected. Code tab not connected: </source>
        <translation>Discussion connectée. Onglet Code non connecté : </translation>
    </message>
    <message>
        <source>Another program holds the memory database locked. Kelvo AI keeps trying and opens the memory as soon as the lock is gone.</source>
        <translation>Un autre programme verrouille la base de la mémoire. Kelvo AI réessaie et ouvre la mémoire dès que le verrou est levé.</translation>
    </message>
    <message>
        <source>The memory isn&apos;t available.</source>
        <translation>La mémoire n’est pas disponible.</translation>
    </message>
</context>
<context>
    <name>MCPIntegration</name>
    <message>
        <source>another program kept changing it, so Kelvo AI left it as it is</source>
        <translation>un autre programme n’a cessé de le modifier : Kelvo AI l’a laissé tel quel</translation>
    </message>
    <message>
        <source>Needs repair</source>
        <translation>À réparer</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source>kelvo-mcp missing from the app</source>
        <translation>kelvo-mcp absent de l’app</translation>
    </message>
    <message>
        <source>Claude Code not installed</source>
        <translation>Claude Code non installé</translation>
    </message>
    <message>
        <source>Claude Code didn&apos;t answer</source>
        <translation>Claude Code n’a pas répondu</translation>
    </message>
</context>
<context>
    <name>StoreThread</name>
    <message>
        <source>Kelvo AI quit before this was done.</source>
        <translation>Kelvo AI s’est fermé avant que ce soit fait.</translation>
    </message>
</context>
</TS>
