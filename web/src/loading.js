// The core's wasm fetched by the page itself, so that the start screen can show how much has
// arrived; compiled while it streams in, as the core's own loader would. The one-file edition
// hands the core the bytes it holds.
import { inlined, wasmBinary } from './assets.js';

const WASM = new URL('../rvfit_core.wasm', import.meta.url);

async function instantiate(imports, progress) {
  const response = await fetch(WASM, { credentials: 'same-origin' });
  if (!response.ok) throw new Error(`${WASM}: HTTP ${response.status}`);
  // The length of a compressed answer is the compressed one: the share is capped at 1.
  const total = Number(response.headers.get('Content-Length')) || 0;
  let source = response;
  if (total > 0 && response.body && typeof TransformStream === 'function') {
    let loaded = 0;
    source = new Response(response.body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        loaded += chunk.byteLength;
        progress(loaded / total);
        controller.enqueue(chunk);
      },
    })), { headers: { 'Content-Type': 'application/wasm' } });
  }
  if (typeof WebAssembly.instantiateStreaming === 'function') return WebAssembly.instantiateStreaming(source, imports);
  return WebAssembly.instantiate(await source.arrayBuffer(), imports);
}

// Options for the core's module factory; `shell` is the start screen (start.js).
export function coreOptions(shell) {
  if (inlined) return { wasmBinary: wasmBinary() };
  return {
    instantiateWasm(imports, receive) {
      instantiate(imports, shell.progress).then(
        ({ instance, module }) => receive(instance, module),
        (error) => shell.fail('core', error));
      return {};
    },
  };
}
