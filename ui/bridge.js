// Finding the native bridge. Desktop mode only for the exact query "?desktop=1".
export const bridgePath = '/ohmbrook/bridge.js';

export function isDesktopQuery(search) {
  return search === '?desktop=1';
}

// Resolves to the shell's call(name, ...args), or undefined in browser mode; rejects when
// desktop mode was asked for and the shell's script cannot be loaded.
export async function connectBridge(search, load = (path) => import(path)) {
  if (!isDesktopQuery(search)) return undefined;
  const module = await load(bridgePath);
  if (typeof module?.call !== 'function') throw new Error('bridge without call');
  return module.call;
}
