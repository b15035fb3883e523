// Where the tests find the built site and the native tools; ctest or the test command passes
// them in, and the defaults are the build folders of the README's commands.
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

export const repositoryRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const siteDir = process.env.RVFIT_SITE ?? path.join(repositoryRoot, 'build-web/site');
// dist/ of `bootstrap.sh dist`: rvfit.html, the site's zip, the .deb and SHA256SUMS.
export const distDir = process.env.RVFIT_DIST ?? path.join(repositoryRoot, 'dist');
export const oneFile = path.join(distDir, 'rvfit.html');
export const curveTool = process.env.RVFIT_CURVE_TOOL ?? path.join(repositoryRoot, 'build/tools/rvfit-curve');

// Writes `dir`/sw.js from the template as the site's build does.
export function stampServiceWorker(dir) {
  execFileSync('cmake', [`-DSITE_DIR=${dir}`, `-DTEMPLATE=${path.join(repositoryRoot, 'web/sw.js')}`,
    '-P', path.join(repositoryRoot, 'cmake/stamp_service_worker.cmake')]);
}
