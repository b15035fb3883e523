// What a drop brings, as the files to open: a dropped folder stands for the files directly in it
// that match the core's patterns ("*.png", sorted by name, not those in its subfolders), as on the
// desktop; a folder without any is handed on by its name alone ({ name, folder: true }), for the
// core to say so. The entries must be taken while the drop event runs: the browser empties its
// DataTransfer afterwards.

// Whether `name` ends as one of the patterns ("*.png") does, in any case, and is more than that.
function matches(name, patterns) {
  const lower = name.toLowerCase();
  return patterns.some((pattern) => {
    const ending = pattern.replace(/^\*/, '').toLowerCase();
    return lower.length > ending.length && lower.endsWith(ending);
  });
}

// A folder's entries, read in the batches the browser gives until it gives none.
async function entriesOf(folder) {
  const reader = folder.createReader();
  const entries = [];
  for (;;) {
    const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
    if (batch.length === 0) return entries;
    entries.push(...batch);
  }
}

const fileOf = (entry) => new Promise((resolve, reject) => entry.file(resolve, reject));

async function filesInFolder(folder, patterns) {
  let entries = [];
  try {
    entries = await entriesOf(folder);
  } catch {
    // an unreadable folder counts as one without matching files
  }
  const matching = entries.filter((entry) => entry.isFile && matches(entry.name, patterns))
    .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  if (matching.length === 0) return [{ name: folder.name, folder: true }];
  const files = [];
  for (const entry of matching) {
    try {
      files.push(await fileOf(entry));
    } catch {
      files.push({ name: entry.name, size: 0, unreadable: true });
    }
  }
  return files;
}

// Call it inside the drop handler; the promise gives the files and folders in the order dropped.
export function droppedFiles(dataTransfer, patterns) {
  const files = [...dataTransfer.files];
  const items = [...(dataTransfer.items ?? [])].filter((item) => item.kind === 'file');
  const entries = items.map((item) => (typeof item.webkitGetAsEntry === 'function' ? item.webkitGetAsEntry() : null));
  if (entries.length !== files.length || entries.some((entry) => entry === null)) return Promise.resolve(files);
  return (async () => {
    const opened = [];
    for (const [index, entry] of entries.entries()) {
      if (entry.isDirectory) opened.push(...await filesInFolder(entry, patterns));
      else opened.push(files[index]);
    }
    return opened;
  })();
}
