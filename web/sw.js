// The offline copy of the game: after the first visit the page opens without a network, from the
// home screen too. The build writes its version and its file list in below; each version has a
// cache of its own, and a new version's worker drops the older caches once it takes over. The
// page itself puts the two large files into the cache as it downloads them, so that they are not
// fetched twice; this worker fetches the small ones.
const VERSION = '/*HW_VERSION*/';
const SMALL_FILES = /*HW_SMALL_FILES*/[];
const ALL_FILES = /*HW_ALL_FILES*/[];
const CACHE = 'heelwalker-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SMALL_FILES)));
});

// A new version waits until no page of the old one is open (a page still downloading the old
// files must not get the new ones); the very first worker takes over the page that installed it.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('heelwalker-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || './';
  // The page's address may carry options (?scene=2): the cached page serves them all.
  const key = name === './' || name === 'index.html' ? 'index.html' : name;
  if (!ALL_FILES.includes(key)) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key).then((hit) => hit || fetch(request).then((response) => {
    if (response.ok) cache.put(key, response.clone());
    return response;
  }))));
});
