// node check_recordings.mjs FRESH [COMMITTED]: FRESH must fit the table of built-in recordings and,
// when COMMITTED is given, have its line counts and findings. Prints the problems; exit 1 on any.
import { pathToFileURL } from 'node:url';
import { problems, summary } from '../../ui/recordings-table.js';

const load = async (path) => (await import(pathToFileURL(path).href)).recordings;
const [freshPath, committedPath] = process.argv.slice(2);
const fresh = await load(freshPath);
const found = problems(fresh);
if (committedPath) {
  const now = JSON.stringify(summary(fresh));
  const before = JSON.stringify(summary(await load(committedPath)));
  if (now !== before) found.push(`regenerated ${now}\ncommitted ${before}`);
}
for (const line of found) console.log(line);
process.exit(found.length ? 1 : 0);
