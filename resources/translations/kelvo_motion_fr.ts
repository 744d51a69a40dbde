<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CaptionStyle</name>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Simple</source>
        <translation>Simple</translation>
    </message>
    <message>
        <source>Word by word</source>
        <translation>Mot à mot</translation>
    </message>
</context>
<context>
    <name>ClaudeMotionEngine</name>
    <message>
        <source>the answer does not follow the requested form</source>
        <translation>la réponse ne suit pas la forme demandée</translation>
    </message>
</context>
<context>
    <name>LocalMotionEngine</name>
    <message>
        <source>Video</source>
        <translation>Vidéo</translation>
    </message>
</context>
<context>
    <name>MotionFormat</name>
    <message>
        <source>16:9 · YouTube, site</source>
        <translation>16:9 · YouTube, site web</translation>
    </message>
    <message>
        <source>9:16 · TikTok, Reels, Shorts</source>
        <translation>9:16 · TikTok, Reels, Shorts</translation>
    </message>
    <message>
        <source>1:1 · feed</source>
        <translation>1:1 · fil d’actualité</translation>
    </message>
    <message>
        <source>4:5 · Instagram feed</source>
        <translation>4:5 · fil Instagram</translation>
    </message>
</context>
<context>
    <name>MotionPace</name>
    <message>
        <source>Calm</source>
        <translation>Calme</translation>
    </message>
    <message>
        <source>Dynamic</source>
        <translation>Dynamique</translation>
    </message>
    <message>
        <source>Punchy</source>
        <translation>Percutant</translation>
    </message>
</context>
<context>
    <name>MotionTone</name>
    <message>
        <source>Premium &amp; minimal</source>
        <translation>Premium et épuré</translation>
    </message>
    <message>
        <source>Energetic</source>
        <translation>Énergique</translation>
    </message>
    <message>
        <source>Playful</source>
        <translation>Ludique</translation>
    </message>
    <message>
        <source>Clear &amp; educational</source>
        <translation>Clair et pédagogique</translation>
    </message>
    <message>
        <source>Cinematic</source>
        <translation>Cinématographique</translation>
    </message>
</context>
<context>
    <name>MotionVideoType</name>
    <message>
        <source>Update showcase</source>
        <translation>Présentation de mise à jour</translation>
    </message>
    <message>
        <source>Ad</source>
        <translation>Publicité</translation>
    </message>
    <message>
        <source>App tour</source>
        <translation>Visite de l’app</translation>
    </message>
    <message>
        <source>Tutorial / lesson</source>
        <translation>Tutoriel / leçon</translation>
    </message>
    <message>
        <source>Feature launch</source>
        <translation>Lancement de fonctionnalité</translation>
    </message>
    <message>
        <source>Social teaser</source>
        <translation>Teaser pour les réseaux</translation>
    </message>
    <message>
        <source>Show what changed in the latest update and make existing users want to try it.</source>
        <translation>Montrer ce qui a changé dans la dernière mise à jour et donner envie aux utilisateurs actuels de l’essayer.</translation>
    </message>
    <message>
        <source>Sell the product to people who don&apos;t know it: one problem, one promise, one clear call to action.</source>
        <translation>Vendre le produit à ceux qui ne le connaissent pas : un problème, une promesse, un appel à l’action clair.</translation>
    </message>
    <message>
        <source>Walk a new user through the app so they understand it in one viewing.</source>
        <translation>Guider un nouvel utilisateur dans l’app pour qu’il la comprenne en un seul visionnage.</translation>
    </message>
    <message>
        <source>Teach one thing step by step, clearly enough to follow along.</source>
        <translation>Enseigner une seule chose pas à pas, assez clairement pour suivre en même temps.</translation>
    </message>
    <message>
        <source>Announce one new feature: the problem it solves, the moment it shines, how to get it.</source>
        <translation>Annoncer une nouvelle fonctionnalité : le problème qu’elle résout, le moment où elle brille, comment l’obtenir.</translation>
    </message>
    <message>
        <source>Stop the scroll in the first second and pull viewers to the app.</source>
        <translation>Arrêter le défilement dès la première seconde et attirer les spectateurs vers l’app.</translation>
    </message>
</context>
<context>
    <name>MotionWorkspace</name>
    <message>
        <source>The build prompt is too long to start Claude Code with it (%1 bytes, at most %2).</source>
        <translation>Le prompt de fabrication est trop long pour lancer Claude Code avec (%1 octets, %2 au plus).</translation>
    </message>
    <message>
        <source>Couldn&apos;t create the video folder: %1</source>
        <translation>Impossible de créer le dossier de la vidéo : %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t write the build script: %1</source>
        <translation>Impossible d’écrire le script de fabrication : %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t make the build script executable: %1</source>
        <translation>Impossible de rendre le script de fabrication exécutable : %1</translation>
    </message>
</context>
<context>
    <name>MusicSource</name>
    <message>
        <source>Voice and sound design only.</source>
        <translation>Voix et habillage sonore uniquement.</translation>
    </message>
    <message>
        <source>Best quality for free: pick a royalty-free track from a library below and keep its licence.</source>
        <translation>La meilleure qualité gratuitement : choisissez un morceau libre de droits dans une bibliothèque ci-dessous et gardez sa licence.</translation>
    </message>
    <message>
        <source>An original instrumental at the exact length of the video, generated from a description. Uses your ElevenLabs key; commercial use needs a paid plan.</source>
        <translation>Un instrumental original à la durée exacte de la vidéo, généré à partir d’une description. Utilise votre clé ElevenLabs ; un usage commercial demande une offre payante.</translation>
    </message>
    <message>
        <source>Free: Claude Code writes and synthesizes a simple track in code, timed to the cuts. Sounds simpler than a real track.</source>
        <translation>Gratuit : Claude Code écrit et synthétise un morceau simple en code, calé sur les coupes. Plus simple qu’un vrai morceau.</translation>
    </message>
</context>
<context>
    <name>VoiceProvider</name>
    <message>
        <source>System voices (free, offline)</source>
        <translation>Voix du système (gratuites, hors ligne)</translation>
    </message>
    <message>
        <source>400+ neural voices with speaking styles and word timings. Free tier: 500,000 characters a month.</source>
        <translation>Plus de 400 voix neuronales avec styles d’élocution et minutage des mots. Offre gratuite : 500 000 caractères par mois.</translation>
    </message>
    <message>
        <source>The most natural voices, great for ads; multilingual, with word timings. Free tier: about 10 minutes a month, paid plans for commercial use.</source>
        <translation>Les voix les plus naturelles, idéales pour les publicités ; multilingues, avec minutage des mots. Offre gratuite : environ 10 minutes par mois, offres payantes pour un usage commercial.</translation>
    </message>
    <message>
        <source>Expressive multilingual voices you can direct (tone, energy). Paid per use, cheap for short videos.</source>
        <translation>Des voix multilingues expressives que vous pouvez diriger (ton, énergie). Payant à l’usage, peu coûteux pour des vidéos courtes.</translation>
    </message>
    <message>
        <source>Clear WaveNet and Neural2 voices in many languages. Free monthly quota, then paid per character.</source>
        <translation>Des voix WaveNet et Neural2 claires dans de nombreuses langues. Quota mensuel gratuit, puis payant au caractère.</translation>
    </message>
    <message>
        <source>Built into this computer: no key, no cost, works offline. Less natural.</source>
        <translation>Intégrées à cet ordinateur : sans clé, sans frais, hors ligne. Moins naturelles.</translation>
    </message>
</context>
</TS>
