// Publishes the client's bridge object to the page as WexaExternal, over the
// engine's web channel transport (the page has it only when it may use the
// bridge). The web channel client itself comes before this text.
(function () {
  if (typeof module === 'object' && module && typeof exports === 'object' && exports) {
    exports.QWebChannel = QWebChannel;
  }
  if (window._web_channel_started) {
    return;
  }
  function onChannel(channel) {
    console.log('now WexaExternal object accessible globally');
    var external = channel.objects.external;
    window.WexaExternal = external;
    var names = ['popNotify', 'openNewTab', 'popWin', 'openStockView', 'currentStock',
      'nextStock', 'lastStock', 'enableKeyGuy', 'closeWin', 'bringFront', 'exitMain',
      'executeJs', 'moveWindow', 'resizeWindow', 'showWindow', 'setOpacity', 'addToOptional',
      'delFromOptional', 'isOptional', 'refreshOptionalGroup', 'openLoginDialog', 'getMobile',
      'getAccessToken', 'doMenuCommand'];
    for (var i = 0; i < names.length; ++i) {
      window[names[i]] = external[names[i]];
    }
    window.open = external.openNewTab;
    window.close = external.closeWin;
    window.moveBy = external.moveWindow;
    window.resizeTo = external.resizeWindow;
  }
  if (typeof qt === 'object' && qt && qt.webChannelTransport) {
    window._web_channel_started = true;
    window.qt_web_channel = new QWebChannel(qt.webChannelTransport, onChannel);
  } else {
    console.error('The init.js expects the qt.webChannelTransport exists.');
  }
})();
