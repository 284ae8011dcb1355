// Ctrl-F / Command-F focuses the search field instead of the browser's own find.
import { $ } from './view.js';

export function isApple(platform) {
  return /Mac|iPhone|iPad/.test(platform);
}

export function isSearchShortcut(event) {
  return (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey &&
    event.key.toLowerCase() === 'f';
}

export function bindSearchKey() {
  const platform = navigator.userAgentData?.platform || navigator.platform || navigator.userAgent;
  $('keyHint').textContent = isApple(platform) ? '⌘ F' : 'Ctrl F';
  document.addEventListener('keydown', (event) => {
    if (!isSearchShortcut(event) || $('dialog').open) return;
    event.preventDefault();
    $('search').focus();
    $('search').select();
  });
}
