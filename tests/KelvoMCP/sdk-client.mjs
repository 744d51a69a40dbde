// Drives kelvo-mcp with the official MCP TypeScript client, as Claude Desktop and Claude
// Code do: connect, list, then a realistic work sequence. Prints everything the client
// received as one JSON object; the calling test checks it and the database.
// Usage: node sdk-client.mjs <sdk folder> <kelvo-mcp> <database> <project folder>
import { pathToFileURL } from 'node:url';

const [sdk, server, database, projectFolder] = process.argv.slice(2);
const load = (file) => import(pathToFileURL(`${sdk}/dist/esm/client/${file}`).href);
const { Client } = await load('index.js');
const { StdioClientTransport } = await load('stdio.js');

const transport = new StdioClientTransport({
  command: server,
  args: [],
  env: { ...process.env, KELVO_DB_PATH: database },
  stderr: 'pipe',
});
let log = '';
transport.stderr?.on('data', (chunk) => { log += chunk; });

const client = new Client({ name: 'kelvo-sdk-test', version: '1.0.0' });
await client.connect(transport);

const out = {
  serverVersion: client.getServerVersion(),
  capabilities: client.getServerCapabilities(),
  instructions: client.getInstructions(),
  tools: (await client.listTools()).tools,
  prompts: (await client.listPrompts()).prompts,
  setupPrompt: await client.getPrompt({ name: 'setup', arguments: { project_name: 'Shop' } }),
  setPrompt: await client.getPrompt({ name: 'set', arguments: {} }),
  calls: [],
};

async function call(name, args) {
  const result = await client.callTool({ name, arguments: args });
  out.calls.push({ name, arguments: args, result });
  return result.content[0].text;
}
const shortId = (text) => /`(id:[0-9a-f]{8})`/.exec(text)?.[1] ?? 'id:none';

await call('kelvo_setup_project', { name: 'Shop', root_path: projectFolder, description: 'A small web shop.' });
const decision = shortId(await call('kelvo_remember', {
  project: 'shop', kind: 'decision', title: 'Use SQLite for orders',
  body: 'Orders live in one SQLite file.', reliability: 'verified',
}));
await call('kelvo_remember', { id: decision, kind: 'decision', title: 'Use SQLite for all orders' });
const task = shortId(await call('kelvo_remember', {
  project: 'shop', kind: 'task', title: 'Add checkout tests', body: 'Cover the payment step.', task_status: 'open',
}));
await call('kelvo_search', { query: 'sqlite orders', project: 'shop' });
await call('kelvo_update_task', { id: task, status: 'in_progress' });
await call('kelvo_log_session', {
  project: 'shop', summary: 'Recorded the storage decision.',
  files_changed: ['src/db.ts', 'README.md'], decisions: ['SQLite for orders'],
});
await call('kelvo_get_context', { project: 'shop', max_tokens: 2000 });

await client.close();
out.log = log;
process.stdout.write(JSON.stringify(out));
