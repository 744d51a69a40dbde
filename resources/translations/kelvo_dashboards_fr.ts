<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>BentoSize</name>
    <message>
        <source>Small</source>
        <translation>Petit</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyen</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Grand</translation>
    </message>
    <message>
        <source>Extra large</source>
        <translation>Très grand</translation>
    </message>
</context>
<context>
    <name>DashboardFile</name>
    <message>
        <source>The dashboard layouts file is invalid: %1</source>
        <translation>Le fichier des dispositions du tableau de bord n’est pas valide : %1</translation>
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
        <source>“%1” is not an array.</source>
        <translation>« %1 » n’est pas un tableau.</translation>
    </message>
    <message>
        <source>a %1 is not an object.</source>
        <translation>un élément « %1 » n’est pas un objet.</translation>
    </message>
    <message>
        <source>“%1” is not a UUID: %2</source>
        <translation>« %1 » n’est pas un UUID : %2</translation>
    </message>
    <message>
        <source>“%1” names nothing known: %2</source>
        <translation>« %1 » ne désigne rien de connu : %2</translation>
    </message>
    <message>
        <source>the file is not a JSON object.</source>
        <translation>le fichier n’est pas un objet JSON.</translation>
    </message>
</context>
<context>
    <name>DashboardLayout</name>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
</context>
<context>
    <name>DashboardStore</name>
    <message>
        <source>The backup has no dashboard layout.</source>
        <translation>La sauvegarde ne contient aucune disposition de tableau de bord.</translation>
    </message>
    <message>
        <source>The unreadable layouts file couldn&apos;t be set aside: %1</source>
        <translation>Le fichier illisible des dispositions n’a pas pu être mis de côté : %1</translation>
    </message>
</context>
<context>
    <name>WidgetKind</name>
    <message>
        <source>Recent Projects</source>
        <translation>Projets récents</translation>
    </message>
    <message>
        <source>Projects Kelvo AI worked on most recently.</source>
        <translation>Les projets sur lesquels Kelvo AI a travaillé le plus récemment.</translation>
    </message>
    <message>
        <source>AI Accounts</source>
        <translation>Comptes IA</translation>
    </message>
    <message>
        <source>Your Claude accounts and which ones are running.</source>
        <translation>Vos comptes Claude et ceux qui sont ouverts.</translation>
    </message>
    <message>
        <source>Memory Status</source>
        <translation>État de la mémoire</translation>
    </message>
    <message>
        <source>How much Kelvo AI knows, and how reliable it is.</source>
        <translation>Ce que Kelvo AI sait, et avec quelle fiabilité.</translation>
    </message>
    <message>
        <source>Active Tasks</source>
        <translation>Tâches en cours</translation>
    </message>
    <message>
        <source>Open and in-progress tasks across projects.</source>
        <translation>Les tâches ouvertes et en cours de tous les projets.</translation>
    </message>
    <message>
        <source>Recent Activity</source>
        <translation>Activité récente</translation>
    </message>
    <message>
        <source>What changed in memory, and which AI did it.</source>
        <translation>Ce qui a changé dans la mémoire, et quelle IA l’a fait.</translation>
    </message>
    <message>
        <source>Knowledge Graph</source>
        <translation>Graphe de connaissances</translation>
    </message>
    <message>
        <source>A glimpse of the knowledge graph.</source>
        <translation>Un aperçu du graphe de connaissances.</translation>
    </message>
    <message>
        <source>Active Projects</source>
        <translation>Projets actifs</translation>
    </message>
    <message>
        <source>How many projects are active.</source>
        <translation>Combien de projets sont actifs.</translation>
    </message>
    <message>
        <source>Context Optimization</source>
        <translation>Optimisation du contexte</translation>
    </message>
    <message>
        <source>Context served to AIs, with estimated size.</source>
        <translation>Le contexte servi aux IA, avec sa taille estimée.</translation>
    </message>
    <message>
        <source>Token Usage</source>
        <translation>Utilisation des jetons</translation>
    </message>
    <message>
        <source>Claude Code token usage over the last 7 days, from its local logs.</source>
        <translation>L’utilisation des jetons de Claude Code sur les 7 derniers jours, d’après ses journaux locaux.</translation>
    </message>
    <message>
        <source>Claude limits</source>
        <translation>Limites de Claude</translation>
    </message>
    <message>
        <source>Session and weekly limits of each Claude account.</source>
        <translation>Les limites de session et hebdomadaires de chaque compte Claude.</translation>
    </message>
</context>
</TS>
