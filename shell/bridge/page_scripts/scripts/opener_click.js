// Off-site links in new windows.
window.addEventListener('click', (e) => {
  if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
  const a = e.composedPath().find((n) => n instanceof Node && n.nodeName.toUpperCase() === 'A');
  if (!a || !a.href || (a.target !== '_blank' && !e.ctrlKey && !e.shiftKey)) return;
  const url = URL.parse(a.href);
  if (!url || url.origin === location.origin) return;
  if (!/^(https?|mailto|tel):$/.test(url.protocol)) return;
  e.preventDefault();
  window.__ORVANTA_INTERNALS__.invoke('plugin:opener|open_url', { url: url.href });
});
