// node check_recordings.mjs FRESH: FRESH must fit the table of built-in recordings.
// Prints the problems; exit 1 on any.
import { pathToFileURL } from 'node:url';
import { problems } from '../../ui/recordings-table.js';

const { recordings } = await import(pathToFileURL(process.argv[2]).href);
const found = problems(recordings);
for (const line of found) console.log(line);
process.exit(found.length ? 1 : 0);
