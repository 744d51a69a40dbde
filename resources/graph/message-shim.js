// The page posts to the application as window.webkit.messageHandlers.kelvo.postMessage(body).
// Over the web channel that endpoint only exists once the channel is up, so messages posted
// before then wait here, in order.
(function () {
  'use strict';
  var waiting = [];
  var endpoint = null;

  function post(body) {
    if (endpoint) {
      endpoint.postMessage(body);
    } else {
      waiting.push(body);
    }
  }

  window.webkit = window.webkit || {};
  window.webkit.messageHandlers = window.webkit.messageHandlers || {};
  window.webkit.messageHandlers.kelvo = Object.freeze({ postMessage: post });

  if (typeof QWebChannel === 'undefined' || !window.qt || !window.qt.webChannelTransport) {
    return;
  }
  new QWebChannel(window.qt.webChannelTransport, function (channel) {
    endpoint = channel.objects.kelvo || null;
    if (!endpoint) {
      return;
    }
    var queued = waiting;
    waiting = [];
    queued.forEach(function (body) { endpoint.postMessage(body); });
  });
})();
