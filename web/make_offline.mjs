// Writes the page's service worker: web/service_worker.js with, before it, the list of every file
// the browser build put in its folder and a version made from their contents, so that the
// worker keeps exactly this build for play with no network, and a new build replaces it whole.
// Run by the browser build (platform/web/web_app.cmake) after everything else it makes:
//   node make_offline.mjs BUILD_FOLDER TEMPLATE OUT_FILE
// CMake's own files and folders in the build folder, the linked headers and what the browser
// tests leave there are not the page's and stay out.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const [folder, template, out] = process.argv.slice(2);
if (!out) {
  console.error('make_offline: usage: make_offline.mjs BUILD_FOLDER TEMPLATE OUT_FILE');
  process.exit(1);
}

// At the top of the build folder only: CMake's files, the headers linked for the compiler
// (include/), and the browser tests' scripts and artefacts.
const topOnly = new Set(['include', 'scripts', 'artefacts', 'CMakeCache.txt', 'Makefile',
  'build.ninja', 'compile_commands.json']);
const cmakeFile = (name) => name === 'CMakeFiles' || name.endsWith('.cmake') ||
  name.startsWith('.ninja') || name.startsWith('.cmake');

function pageFiles(dir, relative) {
  const names = fs.readdirSync(dir).sort();
  // A folder CMake builds into (one per source folder) holds objects, not the page.
  if (relative && names.includes('cmake_install.cmake')) return [];
  const files = [];
  for (const name of names) {
    const rel = relative ? `${relative}/${name}` : name;
    if ((!relative && topOnly.has(name)) || cmakeFile(name)) continue;
    if (rel === path.basename(out)) continue;  // the worker is not its own file to keep
    const full = path.join(dir, name);
    const stat = fs.statSync(full);
    if (stat.isDirectory()) files.push(...pageFiles(full, rel));
    else if (stat.isFile()) files.push(rel);
  }
  return files;
}

const files = pageFiles(folder, '');
if (!files.includes('index.html')) {
  console.error(`make_offline: ${folder} has no index.html: the page is not built there`);
  process.exit(1);
}
const build = crypto.createHash('sha256');
for (const file of files) {
  build.update(file + '\0');
  build.update(crypto.createHash('sha256').update(fs.readFileSync(path.join(folder, file))).digest());
}
const offline = {version: build.digest('hex').slice(0, 16), files};
const text = '// Made by web/make_offline.mjs: this build\'s files and version.\n' +
  `const offline = ${JSON.stringify(offline, null, 1)};\n\n` + fs.readFileSync(template, 'utf8');
// Written only when it changes, so that an unchanged build leaves the worker as it was.
if (!fs.existsSync(out) || fs.readFileSync(out, 'utf8') !== text) fs.writeFileSync(out, text);
console.log(`make_offline: ${files.length} files, version ${offline.version}`);
