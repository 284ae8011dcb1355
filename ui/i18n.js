// Translations: each English text maps to Russian, German, Spanish, Japanese, Simplified Chinese.
// Protocol literals (actions, message kinds, field and measurand names) are never keys.
export const messages = {
  // page frame
  'Trace inspector': ['Анализ трассировки', 'Trace-Inspektor', 'Inspector de trazas', 'トレースインスペクター', '报文检查器'],
  '＋　Open capture': ['＋　Открыть журнал', '＋　Mitschnitt öffnen', '＋　Abrir captura', '＋　キャプチャを開く', '＋　打开报文日志'],
  'Open capture': ['Открыть журнал', 'Mitschnitt öffnen', 'Abrir captura', 'キャプチャを開く', '打开报文日志'],
  'OCPP Lab': ['Лаборатория OCPP', 'OCPP-Labor', 'Laboratorio OCPP', 'OCPP ラボ', 'OCPP 实验室'],
  'Sessions': ['Сессии', 'Ladevorgänge', 'Sesiones', 'セッション', '充电会话'],
  'Live Connections': ['Подключения онлайн', 'Live-Verbindungen', 'Conexiones en vivo', 'ライブ接続', '实时连接'],
  'EXAMPLES': ['ПРИМЕРЫ', 'BEISPIELE', 'EJEMPLOS', 'サンプル', '示例'],
  'Missing reply': ['Нет ответа', 'Fehlende Antwort', 'Falta respuesta', '応答なし', '缺少应答'],
  'Blocked card': ['Карта заблокирована', 'Gesperrte Karte', 'Tarjeta bloqueada', 'カードがブロック', '卡被锁定'],
  'Normal charge': ['Обычная зарядка', 'Normaler Ladevorgang', 'Carga normal', '通常の充電', '正常充电'],
  'Sequence gap': ['Пропуск в нумерации', 'Lücke in der Sequenz', 'Salto de secuencia', 'シーケンス番号の欠落', '序号缺失'],
  'LOCAL FILE': ['ЛОКАЛЬНЫЙ ФАЙЛ', 'LOKALE DATEI', 'ARCHIVO LOCAL', 'ローカルファイル', '本地文件'],
  'Close file': ['Закрыть файл', 'Datei schließen', 'Cerrar archivo', 'ファイルを閉じる', '关闭文件'],
  'ⓘ　Log format': ['ⓘ　Формат журнала', 'ⓘ　Log-Format', 'ⓘ　Formato del registro', 'ⓘ　ログ形式', 'ⓘ　日志格式'],
  'Compare logs': ['Сравнить журналы', 'Logs vergleichen', 'Comparar registros', 'ログを比較', '对比日志'],
  'View report': ['Отчёт', 'Bericht anzeigen', 'Ver informe', 'レポートを表示', '查看报告'],
  'Theme': ['Тема', 'Design', 'Tema', 'テーマ', '主题'],
  'System': ['Как в системе', 'System', 'Sistema', 'システム', '跟随系统'],
  'Dark': ['Тёмная', 'Dunkel', 'Oscuro', 'ダーク', '深色'],
  'Light': ['Светлая', 'Hell', 'Claro', 'ライト', '浅色'],
  'Language': ['Язык', 'Sprache', 'Idioma', '言語', '语言'],
  'AI · Local log diagnostics': ['ИИ · Локальная диагностика журнала', 'KI · Lokale Log-Diagnose', 'IA · Diagnóstico local del registro', 'AI · ローカルログ診断', 'AI · 本地日志诊断'],
  '●　Local analysis': ['●　Локальный анализ', '●　Lokale Analyse', '●　Análisis local', '●　ローカルで解析', '●　本地分析'],
  'Power samples': ['Замеры мощности', 'Leistungswerte', 'Muestras de potencia', '電力サンプル', '功率采样'],
  'Imported active power by sample': ['Потребляемая активная мощность по замерам', 'Bezogene Wirkleistung je Messwert', 'Potencia activa importada por muestra', 'サンプルごとの受電有効電力', '各采样点的输入有功功率'],
  'Messages from station': ['Сообщения станции', 'Nachrichten der Station', 'Mensajes de la estación', 'ステーションからのメッセージ', '充电桩发出的消息'],
  'Messages from server': ['Сообщения сервера', 'Nachrichten des Servers', 'Mensajes del servidor', 'サーバーからのメッセージ', '服务器发出的消息'],
  'Search by action or ID': ['Поиск по действию или ID', 'Nach Aktion oder ID suchen', 'Buscar por acción o ID', 'アクションまたは ID で検索', '按操作或 ID 搜索'],
  'Line': ['Строка', 'Zeile', 'Línea', '行', '行号'],
  'From': ['Отправитель', 'Von', 'Origen', '送信元', '发送方'],
  'Message': ['Сообщение', 'Nachricht', 'Mensaje', 'メッセージ', '消息'],
  'Frame': ['Фрейм', 'Frame', 'Trama', 'フレーム', '报文帧'],
  'Save PDF': ['Сохранить PDF', 'PDF speichern', 'Guardar PDF', 'PDF を保存', '保存 PDF'],
  'Review findings': ['Обзор замечаний', 'Befunde prüfen', 'Revisar hallazgos', '検出内容の確認', '查看问题'],
  'Findings in capture · ': ['Замечаний в журнале · ', 'Befunde im Mitschnitt · ', 'Hallazgos en la captura · ', 'キャプチャ内の検出件数 · ', '日志中的问题 · '],
  'PDF saved': ['PDF сохранён', 'PDF gespeichert', 'PDF guardado', 'PDF を保存しました', 'PDF 已保存'],
  'The PDF could not be saved.': ['Не удалось сохранить PDF.', 'Das PDF konnte nicht gespeichert werden.', 'No se pudo guardar el PDF.', 'PDF を保存できませんでした。', '无法保存 PDF。'],
  'Log report': ['Отчёт по журналу', 'Log-Bericht', 'Informe del registro', 'ログレポート', '日志报告'],
  'The report lists issues such as missing or late replies with their log line numbers. It leaves out message contents and identifiers.': ['Отчёт перечисляет замечания, например отсутствующие или запоздавшие ответы, с номерами строк журнала. Содержимое сообщений и идентификаторы в него не входят.', 'Der Bericht listet Befunde wie fehlende oder späte Antworten mit ihren Zeilennummern auf. Nachrichteninhalte und Kennungen enthält er nicht.', 'El informe enumera incidencias como respuestas ausentes o tardías con su número de línea. No incluye el contenido de los mensajes ni identificadores.', 'レポートには、応答なしや応答遅延などの問題がログの行番号とともに記載されます。メッセージの内容や識別子は含まれません。', '报告列出缺少应答或应答过慢等问题及其日志行号，不包含消息内容和标识符。'],
  'AI prompt': ['Запрос для ИИ', 'KI-Prompt', 'Instrucción para la IA', 'AI プロンプト', 'AI 提示词'],
  'Copy': ['Копировать', 'Kopieren', 'Copiar', 'コピー', '复制'],
  'Done': ['Готово', 'Fertig', 'Listo', '完了', '完成'],
  'Open the full address': ['Откройте полный адрес', 'Vollständige Adresse öffnen', 'Abra la dirección completa', '完全なアドレスを開いてください', '请打开完整地址'],
  'This page was opened without the part of its address after “#”, which the native side needs for every call. Open the address exactly as the first line of ohmbrook --serve printed it, or start it with --open. Until then the page runs in browser mode.': [
    'Страница открыта без части адреса после «#», а она нужна приложению для каждого вызова. Откройте адрес точно так, как его вывела первая строка ohmbrook --serve, или запустите с --open. До тех пор страница работает в режиме браузера.',
    'Die Seite wurde ohne den Teil ihrer Adresse nach „#“ geöffnet, den die native Seite für jeden Aufruf braucht. Öffnen Sie die Adresse genau so, wie die erste Zeile von ohmbrook --serve sie ausgegeben hat, oder starten Sie mit --open. Bis dahin läuft die Seite im Browsermodus.',
    'La página se abrió sin la parte de su dirección que sigue a «#», que la parte nativa necesita en cada llamada. Abra la dirección tal como la imprimió la primera línea de ohmbrook --serve, o inicie con --open. Hasta entonces la página funciona en modo navegador.',
    'このページはアドレスの「#」以降の部分なしで開かれました。ネイティブ側はすべての呼び出しでこの部分を必要とします。ohmbrook --serve の 1 行目に表示されたアドレスをそのまま開くか、--open を付けて起動してください。それまではブラウザーモードで動作します。',
    '此页面打开时缺少地址中“#”之后的部分，而本机端的每次调用都需要它。请完全按照 ohmbrook --serve 第一行输出的地址打开，或使用 --open 启动。在此之前页面以浏览器模式运行。',
  ],
  'Desktop bridge unavailable': ['Связь с приложением недоступна', 'Desktop-Brücke nicht verfügbar', 'Puente de escritorio no disponible', 'デスクトップブリッジを利用できません', '桌面桥接不可用'],
  'The page runs in browser mode: captures, examples and search work; native features stay off.': [
    'Страница работает в режиме браузера: журналы, примеры и поиск доступны, функции приложения отключены.',
    'Die Seite läuft im Browsermodus: Mitschnitte, Beispiele und Suche funktionieren, native Funktionen bleiben aus.',
    'La página funciona en modo navegador: capturas, ejemplos y búsqueda funcionan; las funciones nativas quedan desactivadas.',
    'ブラウザーモードで動作中です。キャプチャ、サンプル、検索は使えますが、ネイティブ機能は使えません。',
    '页面以浏览器模式运行：报文日志、示例和搜索可用，本机功能保持关闭。',
  ],

  // title block
  'LOCAL RUN': ['ЛОКАЛЬНЫЙ ПРОГОН', 'LOKALER LAUF', 'EJECUCIÓN LOCAL', 'ローカル実行', '本地运行'],
  'LAB RECORDING': ['ЗАПИСЬ ЛАБОРАТОРИИ', 'LABORAUFZEICHNUNG', 'GRABACIÓN DEL LABORATORIO', 'ラボの記録', '实验室录制'],
  'LOCAL CAPTURE': ['ЛОКАЛЬНЫЙ ЖУРНАЛ', 'LOKALER MITSCHNITT', 'CAPTURA LOCAL', 'ローカルキャプチャ', '本地报文日志'],
  'EXAMPLE　 /　 CP-017　 /　 CONNECTOR 1': ['ПРИМЕР　 /　 CP-017　 /　 РАЗЪЁМ 1', 'BEISPIEL　 /　 CP-017　 /　 STECKER 1', 'EJEMPLO　 /　 CP-017　 /　 CONECTOR 1', 'サンプル　 /　 CP-017　 /　 コネクター 1', '示例　 /　 CP-017　 /　 1 号枪'],
  'Connector fault': ['Неисправность разъёма', 'Steckerfehler', 'Fallo del conector', 'コネクター故障', '充电枪故障'],
  'Overheating': ['Перегрев', 'Überhitzung', 'Sobrecalentamiento', '過熱', '过热'],
  'Delayed reply': ['Запоздалый ответ', 'Verspätete Antwort', 'Respuesta tardía', '応答遅延', '应答延迟'],

  // help note
  'One station and connection per file. One OCPP 1.6J or 2.0.1 array per line, in capture order. For timing and direction, wrap each frame like this:\n\n{"ts":"2026-11-17T08:40:00Z","from":"station","frame":[2,"1","Heartbeat",{}]}\n\nUse “station” or “server”. Limits: 8 MiB, 20,000 lines and 65,536 characters per line. Missing replies may reflect an incomplete capture; RTT uses the supplied timestamps.': [
    'Один файл — одна станция и одно подключение. В каждой строке один массив OCPP 1.6J или 2.0.1, в порядке записи. Чтобы учесть время и направление, оберните каждый фрейм так:\n\n{"ts":"2026-11-17T08:40:00Z","from":"station","frame":[2,"1","Heartbeat",{}]}\n\nУкажите «station» или «server». Ограничения: 8 МиБ, 20 000 строк и 65 536 символов в строке. Отсутствующий ответ может означать лишь неполную запись; RTT считается по указанным меткам времени.',
    'Eine Station und eine Verbindung pro Datei. Ein OCPP-1.6J- oder 2.0.1-Array pro Zeile, in der Reihenfolge des Mitschnitts. Für Zeit und Richtung jeden Frame so einbetten:\n\n{"ts":"2026-11-17T08:40:00Z","from":"station","frame":[2,"1","Heartbeat",{}]}\n\n„station“ oder „server“ verwenden. Grenzen: 8 MiB, 20.000 Zeilen und 65.536 Zeichen pro Zeile. Fehlende Antworten können auf einen unvollständigen Mitschnitt zurückgehen; die RTT beruht auf den angegebenen Zeitstempeln.',
    'Una estación y una conexión por archivo. Un array OCPP 1.6J o 2.0.1 por línea, en el orden de la captura. Para conservar tiempo y dirección, envuelva cada trama así:\n\n{"ts":"2026-11-17T08:40:00Z","from":"station","frame":[2,"1","Heartbeat",{}]}\n\nUse «station» o «server». Límites: 8 MiB, 20 000 líneas y 65 536 caracteres por línea. Una respuesta ausente puede deberse a una captura incompleta; el RTT se calcula con las marcas de tiempo indicadas.',
    '1 ファイルにつき 1 ステーション・1 接続です。1 行に OCPP 1.6J または 2.0.1 の配列を 1 つ、キャプチャ順に記録します。時刻と方向を扱うには、各フレームを次のように包みます。\n\n{"ts":"2026-11-17T08:40:00Z","from":"station","frame":[2,"1","Heartbeat",{}]}\n\n「station」または「server」を指定してください。上限は 8 MiB、20,000 行、1 行あたり 65,536 文字です。応答がない場合、キャプチャが不完全なだけのこともあります。RTT は記録されたタイムスタンプから計算します。',
    '每个文件只含一个充电桩的一个连接。每行一个 OCPP 1.6J 或 2.0.1 数组，按抓取顺序排列。如需时间和方向，请按如下方式包装每个报文帧：\n\n{"ts":"2026-11-17T08:40:00Z","from":"station","frame":[2,"1","Heartbeat",{}]}\n\n使用“station”或“server”。限制：8 MiB、20,000 行、每行 65,536 个字符。缺少应答可能只是日志不完整；RTT 依据所给时间戳计算。',
  ],

  // overview
  'Requests ': ['Запросы ', 'Anfragen ', 'Solicitudes ', 'リクエスト ', '请求 '],
  ' · Replies ': [' · Ответы ', ' · Antworten ', ' · Respuestas ', ' · 応答 ', ' · 应答 '],
  'Messages sent by the ': ['Отправитель сообщений: ', 'Gesendet von: ', 'Mensajes enviados por ', '送信元: ', '发送方：'],
  'station': ['станция', 'Station', 'la estación', 'ステーション', '充电桩'],
  'server': ['сервер', 'Server', 'el servidor', 'サーバー', '服务器'],
  'Sender unknown': ['Отправитель неизвестен', 'Absender unbekannt', 'Remitente desconocido', '送信元不明', '发送方未知'],
  'Direction requires timestamped envelopes': ['Для направления нужны конверты с меткой времени', 'Die Richtung erfordert Umschläge mit Zeitstempel', 'La dirección requiere sobres con marca de tiempo', '方向の判別にはタイムスタンプ付きエンベロープが必要です', '方向需要带时间戳的封装行'],
  'Power': ['Мощность', 'Leistung', 'Potencia', '電力', '功率'],
  'Meter reading': ['Показания счётчика', 'Zählerstand', 'Lectura del contador', 'メーター値', '电表读数'],
  'Voltage': ['Напряжение', 'Spannung', 'Tensión', '電圧', '电压'],
  'Current': ['Ток', 'Strom', 'Corriente', '電流', '电流'],
  'kW': ['кВт', 'kW', 'kW', 'kW', 'kW'],
  'kWh': ['кВт·ч', 'kWh', 'kWh', 'kWh', 'kWh'],
  'V': ['В', 'V', 'V', 'V', 'V'],
  'A': ['А', 'A', 'A', 'A', 'A'],
  ' · Offered limit · ': [' · Предложенный лимит · ', ' · Angebotene Grenze · ', ' · Límite ofrecido · ', ' · 提示上限 · ', ' · 可用上限 · '],
  ' samples　·　Peak ': [' замеров　·　Пик ', ' Messwerte　·　Spitze ', ' muestras　·　Pico ', ' サンプル　·　ピーク ', ' 个采样　·　峰值 '],
  'Measurement': ['Измерение', 'Messgröße', 'Medición', '測定値', '测量项'],
  'Measurements': ['Измерения', 'Messwerte', 'Mediciones', '測定値', '测量值'],
  'No supported meter readings in this capture.': ['В этом журнале нет поддерживаемых показаний счётчика.', 'Dieser Mitschnitt enthält keine unterstützten Zählerwerte.', 'Esta captura no contiene lecturas de contador compatibles.', 'このキャプチャには対応するメーター値がありません。', '此报文日志中没有可识别的电表读数。'],

  // playback
  '▶ Replay': ['▶ Воспроизвести', '▶ Abspielen', '▶ Reproducir', '▶ 再生', '▶ 回放'],
  'Ⅱ Pause': ['Ⅱ Пауза', 'Ⅱ Pause', 'Ⅱ Pausa', 'Ⅱ 一時停止', 'Ⅱ 暂停'],
  'Message number': ['Номер сообщения', 'Nachrichtennummer', 'Número de mensaje', 'メッセージ番号', '消息序号'],
  'Compare with server': ['Сравнить с сервером', 'Mit Server vergleichen', 'Comparar con el servidor', 'サーバーと比較', '与服务器对比'],

  // list and detail
  'Messages　': ['Сообщения　', 'Nachrichten　', 'Mensajes　', 'メッセージ　', '消息　'],
  '⚠　Flagged　': ['⚠　С замечаниями　', '⚠　Auffällig　', '⚠　Marcados　', '⚠　要確認　', '⚠　有问题　'],
  'Station': ['Станция', 'Station', 'Estación', 'ステーション', '充电桩'],
  'Server': ['Сервер', 'Server', 'Servidor', 'サーバー', '服务器'],
  ' ms': [' мс', ' ms', ' ms', ' ms', ' 毫秒'],
  'LINE ': ['СТРОКА ', 'ZEILE ', 'LÍNEA ', '行 ', '行 '],
  'Previous page': ['Предыдущая страница', 'Vorherige Seite', 'Página anterior', '前のページ', '上一页'],
  'Next page': ['Следующая страница', 'Nächste Seite', 'Página siguiente', '次のページ', '下一页'],
  'No matching messages': ['Нет подходящих сообщений', 'Keine passenden Nachrichten', 'No hay mensajes coincidentes', '該当するメッセージはありません', '没有匹配的消息'],
  'Unmatched': ['Без пары', 'Ohne Zuordnung', 'Sin emparejar', '対応なし', '未配对'],
  'Go to line ': ['К строке ', 'Zu Zeile ', 'Ir a la línea ', '移動先: 行 ', '跳转到行 '],
  'Raw fields hidden. They may contain identifiers or credentials.': ['Исходные поля скрыты: в них могут быть идентификаторы или учётные данные.', 'Rohfelder ausgeblendet. Sie können Kennungen oder Zugangsdaten enthalten.', 'Campos sin procesar ocultos. Pueden contener identificadores o credenciales.', '生のフィールドは非表示です。識別子や認証情報を含む場合があります。', '原始字段已隐藏，其中可能包含标识符或凭据。'],
  'Show raw': ['Показать', 'Rohdaten zeigen', 'Mostrar sin procesar', '生データを表示', '显示原文'],
  'Hide raw': ['Скрыть', 'Rohdaten ausblenden', 'Ocultar sin procesar', '生データを隠す', '隐藏原文'],
  'Time': ['Время', 'Zeit', 'Hora', '時刻', '时间'],
  'Message ID': ['ID сообщения', 'Nachrichten-ID', 'ID del mensaje', 'メッセージ ID', '消息 ID'],
  'Direction': ['Направление', 'Richtung', 'Dirección', '方向', '方向'],
  'Station → Server': ['Станция → Сервер', 'Station → Server', 'Estación → Servidor', 'ステーション → サーバー', '充电桩 → 服务器'],
  'Server → Station': ['Сервер → Станция', 'Server → Station', 'Servidor → Estación', 'サーバー → ステーション', '服务器 → 充电桩'],
  'Keep raw frame open': ['Не скрывать исходный фрейм', 'Rohdaten geöffnet lassen', 'Mantener abierta la trama sin procesar', '生データを開いたままにする', '保持显示原文'],
  'Unpin raw frame': ['Снова скрывать исходный фрейм', 'Rohdaten nicht mehr festhalten', 'Dejar de fijar la trama sin procesar', '生データの固定を解除', '取消固定原文'],
  'In payloads': ['В содержимом', 'In Nutzdaten', 'En la carga', 'ペイロード内', '在负载中'],
  'time unknown': ['время неизвестно', 'Zeit unbekannt', 'hora desconocida', '時刻不明', '时间未知'],
  'Payload too deeply nested.': ['Слишком глубокая вложенность данных.', 'Nutzdaten zu tief verschachtelt.', 'Carga útil anidada en exceso.', 'ペイロードの入れ子が深すぎます。', '负载嵌套层级过深。'],

  // opening files
  'Could not open capture': ['Не удалось открыть журнал', 'Mitschnitt konnte nicht geöffnet werden', 'No se pudo abrir la captura', 'キャプチャを開けませんでした', '无法打开报文日志'],
  'Limit 8 MiB per capture.': ['Не более 8 МиБ на журнал.', 'Höchstens 8 MiB pro Mitschnitt.', 'Máximo 8 MiB por captura.', 'キャプチャ 1 件あたりの上限は 8 MiB です。', '每个报文日志最大 8 MiB。'],
  'Check the file format and UTF-8 encoding.': ['Проверьте формат файла и кодировку UTF-8.', 'Dateiformat und UTF-8-Kodierung prüfen.', 'Compruebe el formato del archivo y la codificación UTF-8.', 'ファイル形式と UTF-8 エンコーディングを確認してください。', '请检查文件格式和 UTF-8 编码。'],
  'Choose a non-empty capture up to 8 MiB.': ['Выберите непустой журнал размером до 8 МиБ.', 'Einen nicht leeren Mitschnitt bis 8 MiB wählen.', 'Elija una captura no vacía de hasta 8 MiB.', '8 MiB 以下の空でないキャプチャを選んでください。', '请选择不为空且不超过 8 MiB 的报文日志。'],
  'Maximum 20,000 lines per capture.': ['Не более 20 000 строк в журнале.', 'Höchstens 20.000 Zeilen pro Mitschnitt.', 'Máximo 20 000 líneas por captura.', 'キャプチャ 1 件あたり最大 20,000 行です。', '每个报文日志最多 20,000 行。'],
  'No messages found.': ['Сообщения не найдены.', 'Keine Nachrichten gefunden.', 'No se encontraron mensajes.', 'メッセージが見つかりません。', '未找到消息。'],
  'Line ': ['Строка ', 'Zeile ', 'Línea ', '行 ', '第 '],
  ' · Expected an OCPP JSON frame or a timestamped envelope.': [' · Ожидался фрейм OCPP JSON или конверт с меткой времени.', ' · Erwartet wurde ein OCPP-JSON-Frame oder ein Umschlag mit Zeitstempel.', ' · Se esperaba una trama JSON de OCPP o un sobre con marca de tiempo.', ' · OCPP JSON フレームまたはタイムスタンプ付きエンベロープが必要です。', ' 行 · 应为 OCPP JSON 报文帧或带时间戳的封装行。'],

  // issue labels
  'No reply in capture': ['В журнале нет ответа', 'Keine Antwort im Mitschnitt', 'Sin respuesta en la captura', 'キャプチャに応答がありません', '日志中无应答'],
  'No request in capture': ['В журнале нет запроса', 'Keine Anfrage im Mitschnitt', 'Sin solicitud en la captura', 'キャプチャに要求がありません', '日志中无请求'],
  'Duplicate request ID': ['Повтор ID запроса', 'Doppelte Anfrage-ID', 'ID de solicitud duplicado', 'リクエスト ID の重複', '请求 ID 重复'],
  'Ambiguous reply': ['Неоднозначный ответ', 'Mehrdeutige Antwort', 'Respuesta ambigua', '応答を特定できません', '应答无法确定'],
  'Station fault': ['Неисправность станции', 'Stationsfehler', 'Fallo de la estación', 'ステーション故障', '充电桩故障'],
  'Check clock order': ['Проверьте порядок времени', 'Uhrzeitreihenfolge prüfen', 'Revise el orden del reloj', '時刻の順序を確認', '请检查时钟顺序'],
  'Reply over 5 s': ['Ответ дольше 5 с', 'Antwort nach über 5 s', 'Respuesta de más de 5 s', '応答に 5 秒超', '应答超过 5 秒'],
  'Protocol error': ['Ошибка протокола', 'Protokollfehler', 'Error de protocolo', 'プロトコルエラー', '协议错误'],
  'Request declined': ['Запрос отклонён', 'Anfrage abgelehnt', 'Solicitud rechazada', 'リクエストが拒否されました', '请求被拒绝'],
  'Invalid transaction event': ['Неверное событие транзакции', 'Ungültiges Transaktionsereignis', 'Evento de transacción no válido', '無効なトランザクションイベント', '交易事件无效'],
  'Repeated sequence number': ['Повтор порядкового номера', 'Wiederholte Sequenznummer', 'Número de secuencia repetido', 'シーケンス番号の重複', '序号重复'],

  // schema lens
  'Schema': ['Схема', 'Schema', 'Esquema', 'スキーマ', '模式'],
  'Schema　': ['Схема　', 'Schema　', 'Esquema　', 'スキーマ　', '模式　'],
  'Schema violations': ['Нарушения схемы', 'Schemaverstöße', 'Infracciones del esquema', 'スキーマ違反', '模式违规'],
  'Rows checked ': ['Проверено строк ', 'Geprüfte Zeilen ', 'Filas comprobadas ', '検査済みの行 ', '已检查行 '],
  ' · Not checked ': [' · Не проверено ', ' · Nicht geprüft ', ' · Sin comprobar ', ' · 未検査 ', ' · 未检查 '],
  'Checking…': ['Проверка…', 'Wird geprüft…', 'Comprobando…', '検査中…', '正在检查…'],
  'Schema check unavailable.': ['Проверка по схеме недоступна.', 'Schemaprüfung nicht verfügbar.', 'La comprobación del esquema no está disponible.', 'スキーマ検査を利用できません。', '模式校验不可用。'],
  'Valid': ['Соответствует', 'Gültig', 'Válido', '適合', '有效'],
  'Invalid': ['Не соответствует', 'Ungültig', 'No válido', '不適合', '无效'],
  'Not checked: the capture declares no OCPP version.': ['Не проверено: журнал не указывает версию OCPP.', 'Nicht geprüft: Der Mitschnitt nennt keine OCPP-Version.', 'Sin comprobar: la captura no declara la versión de OCPP.', '未検査: キャプチャに OCPP バージョンの宣言がありません。', '未检查：报文日志未声明 OCPP 版本。'],
  'Not checked: the reply has no request in the capture.': ['Не проверено: для ответа в журнале нет запроса.', 'Nicht geprüft: Zur Antwort fehlt die Anfrage im Mitschnitt.', 'Sin comprobar: la respuesta no tiene solicitud en la captura.', '未検査: この応答の要求がキャプチャにありません。', '未检查：日志中没有此应答的请求。'],
  'Not checked: no schema for ': ['Не проверено: нет схемы для ', 'Nicht geprüft: kein Schema für ', 'Sin comprobar: no hay esquema para ', '未検査: スキーマがありません: ', '未检查：没有此消息的模式 '],
  '… more: ': ['… ещё: ', '… weitere: ', '… más: ', '… ほか: ', '… 另有：'],
  'found ': ['найдено ', 'vorhanden ', 'se encontró ', '実際: ', '实际为 '],
  'required member missing': ['обязательный элемент отсутствует', 'Pflichtelement fehlt', 'falta un miembro obligatorio', '必須メンバーがありません', '缺少必填成员'],
  'member not allowed here': ['элемент здесь не допускается', 'Element hier nicht erlaubt', 'miembro no permitido aquí', 'ここでは許可されないメンバー', '此处不允许该成员'],
  'expected ': ['ожидается ', 'erwartet ', 'se esperaba ', '必要な値: ', '应为 '],
  'expected one of ': ['ожидается одно из ', 'erwartet eines von ', 'se esperaba uno de ', '次のいずれかが必要: ', '应为以下之一：'],
  'expected an RFC 3339 date-time with time zone': ['ожидается дата и время RFC 3339 с часовым поясом', 'erwartet Datum und Uhrzeit nach RFC 3339 mit Zeitzone', 'se esperaba fecha y hora RFC 3339 con zona horaria', 'タイムゾーン付きの RFC 3339 日時が必要', '应为带时区的 RFC 3339 日期时间'],
  'expected format ': ['ожидается формат ', 'erwartet Format ', 'se esperaba el formato ', '必要な形式: ', '应为格式 '],
  'expected at most ': ['ожидается не более ', 'erwartet höchstens ', 'se esperaba como máximo ', '最大 ', '最多 '],
  'expected at least ': ['ожидается не менее ', 'erwartet mindestens ', 'se esperaba como mínimo ', '最小 ', '至少 '],
  ' characters': [' символов', ' Zeichen', ' caracteres', ' 文字', ' 个字符'],
  ' items': [' элементов', ' Einträge', ' elementos', ' 項目', ' 项'],
  'expected less than ': ['ожидается меньше ', 'erwartet weniger als ', 'se esperaba menos de ', '次の値未満が必要: ', '应小于 '],
  'expected more than ': ['ожидается больше ', 'erwartet mehr als ', 'se esperaba más de ', '次の値を超える値が必要: ', '应大于 '],
  'expected a multiple of ': ['ожидается кратное ', 'erwartet ein Vielfaches von ', 'se esperaba un múltiplo de ', '次の値の倍数が必要: ', '应为此数的倍数 '],
  'breaks the rule ': ['нарушает правило ', 'verletzt die Regel ', 'incumple la regla ', '違反した規則: ', '违反规则 '],

  // how an imported file was read
  'Read as ': ['Прочитано как ', 'Gelesen als ', 'Leído como ', '読み取り形式：', '读取格式：'],
  'Start of the line: ': ['Начало строки: ', 'Zeilenanfang: ', 'Inicio de la línea: ', '行の先頭：', '行首：'],
  'evcc TRACE log': ['журнал TRACE evcc', 'evcc-TRACE-Log', 'registro TRACE de evcc', 'evcc の TRACE ログ', 'evcc TRACE 日志'],
  'OCPP frames, one per line': ['фреймы OCPP, по одному в строке', 'OCPP-Frames, einer je Zeile', 'tramas OCPP, una por línea', 'OCPP フレーム（1 行に 1 つ）', 'OCPP 报文帧（每行一个）'],
  'EVerest session log': ['журнал сессии EVerest', 'EVerest-Sitzungslog', 'registro de sesión de EVerest', 'EVerest セッションログ', 'EVerest 会话日志'],
  'EVerest HTML session log': ['HTML-журнал сессии EVerest', 'EVerest-Sitzungslog (HTML)', 'registro de sesión HTML de EVerest', 'EVerest HTML セッションログ', 'EVerest HTML 会话日志'],
  'station-prefixed frames': ['фреймы с префиксом станции', 'Frames mit Stationspräfix', 'tramas con prefijo de estación', 'ステーション ID 付きフレーム', '带充电桩前缀的报文帧'],
  'JSON records': ['записи JSON', 'JSON-Datensätze', 'registros JSON', 'JSON レコード', 'JSON 记录'],
  'delimited table': ['таблица с разделителями', 'Tabelle mit Trennzeichen', 'tabla delimitada', '区切り文字付きの表', '分隔符表格'],
  'Home Assistant OCPP log': ['журнал OCPP Home Assistant', 'OCPP-Log von Home Assistant', 'registro OCPP de Home Assistant', 'Home Assistant の OCPP ログ', 'Home Assistant OCPP 日志'],
  'no known layout': ['неизвестная структура', 'kein bekanntes Format', 'ningún formato conocido', '既知の形式なし', '无已知格式'],
  'The header names no column this table could be read by. Time: ts, time or timestamp; direction: from, source or direction; frame: frame, message, payload or ocpp.': [
    'В заголовке нет ни одного столбца, по которому можно прочитать таблицу. Время: ts, time или timestamp; направление: from, source или direction; фрейм: frame, message, payload или ocpp.',
    'Die Kopfzeile nennt keine Spalte, nach der sich die Tabelle lesen lässt. Zeit: ts, time oder timestamp; Richtung: from, source oder direction; Frame: frame, message, payload oder ocpp.',
    'El encabezado no nombra ninguna columna con la que leer la tabla. Hora: ts, time o timestamp; dirección: from, source o direction; trama: frame, message, payload u ocpp.',
    'ヘッダーに読み取り可能な列名がありません。時刻: ts、time、timestamp／方向: from、source、direction／フレーム: frame、message、payload、ocpp。',
    '表头中没有可用于读取表格的列名。时间：ts、time 或 timestamp；方向：from、source 或 direction；报文帧：frame、message、payload 或 ocpp。',
  ],
  'Open one connection of the file, with its line numbers kept:': ['Откройте одно подключение из файла, номера строк сохранятся:', 'Eine Verbindung der Datei öffnen, mit ihren Zeilennummern:', 'Abrir una conexión del archivo, con sus números de línea:', '接続を 1 つ選んで開きます（行番号はそのまま）', '打开文件中的一个连接（保留行号）'],
  'Connection ': ['Подключение ', 'Verbindung ', 'Conexión ', '接続 ', '连接 '],
  ' · lines ': [' · строки ', ' · Zeilen ', ' · líneas ', ' · 行 ', ' · 行 '],
  'Lines passed over: ': ['Пропущено строк: ', 'Übersprungene Zeilen: ', 'Líneas omitidas: ', 'スキップした行：', '跳过的行：'],
  ', first on line ': [', первая — строка ', ', erste in Zeile ', ', la primera en la línea ', '、最初の行番号：', '，首行行号：'],

  // lab dialog
  'One simulated station and server. No hardware connection.': ['Одна смоделированная станция и сервер. Без подключения оборудования.', 'Eine simulierte Station und ein Server. Keine Hardware-Verbindung.', 'Una estación y un servidor simulados. Sin conexión de hardware.', 'シミュレートしたステーションとサーバーが 1 つずつ。ハードウェアは接続しません。', '一个模拟充电桩和一个服务器，不连接硬件。'],
  'OCPP version': ['Версия OCPP', 'OCPP-Version', 'Versión de OCPP', 'OCPP バージョン', 'OCPP 版本'],
  'Scenario': ['Сценарий', 'Szenario', 'Escenario', 'シナリオ', '场景'],
  'An 11 kW charging cycle from registration to final meter reading.': ['Цикл зарядки 11 кВт от регистрации до итогового показания счётчика.', 'Ein 11-kW-Ladezyklus von der Anmeldung bis zum letzten Zählerstand.', 'Un ciclo de carga de 11 kW desde el registro hasta la lectura final del contador.', '登録から最終メーター値までの 11 kW 充電サイクル。', '从注册到最终电表读数的 11 kW 充电过程。'],
  'The server replied. The station recorder missed one entry. Compare both logs to find it.': ['Сервер ответил. Регистратор станции пропустил одну запись. Сравните оба журнала, чтобы найти её.', 'Der Server hat geantwortet. Der Rekorder der Station hat einen Eintrag verpasst. Vergleichen Sie beide Logs, um ihn zu finden.', 'El servidor respondió. El registrador de la estación perdió una entrada. Compare ambos registros para encontrarla.', 'サーバーは応答しました。ステーションの記録から 1 件が抜けています。両方のログを比較して見つけてください。', '服务器已应答，充电桩记录器漏记了一条。对比两份日志即可找到。'],
  'The server blocks authorization. No transaction should start.': ['Сервер блокирует авторизацию. Транзакция не должна начаться.', 'Der Server sperrt die Autorisierung. Es sollte keine Transaktion starten.', 'El servidor bloquea la autorización. No debe iniciarse ninguna transacción.', 'サーバーが認可をブロックします。トランザクションは開始されないはずです。', '服务器拒绝授权，不应开始任何交易。'],
  'The simulated station reports HighTemperature after five samples and ends the session.': ['Смоделированная станция после пяти замеров сообщает HighTemperature и завершает сессию.', 'Die simulierte Station meldet nach fünf Messwerten HighTemperature und beendet den Ladevorgang.', 'La estación simulada informa HighTemperature tras cinco muestras y termina la sesión.', 'シミュレートしたステーションは 5 サンプル後に HighTemperature を報告し、セッションを終了します。', '模拟充电桩在五次采样后报告 HighTemperature 并结束会话。'],
  'The third meter request waits over five seconds for a response.': ['Третий запрос показаний ждёт ответа больше пяти секунд.', 'Die dritte Zähleranfrage wartet über fünf Sekunden auf eine Antwort.', 'La tercera solicitud de medición espera más de cinco segundos una respuesta.', '3 回目のメーター要求は応答を 5 秒以上待ちます。', '第三次电表请求等待应答超过五秒。'],
  'After five samples the connector reports Faulted and the station ends the transaction.': ['После пяти замеров разъём сообщает Faulted, и станция завершает транзакцию.', 'Nach fünf Messwerten meldet der Anschluss Faulted und die Station beendet die Transaktion.', 'Tras cinco muestras el conector informa Faulted y la estación termina la transacción.', '5 サンプル後にコネクタが Faulted を報告し、ステーションはトランザクションを終了します。', '五次采样后连接器报告 Faulted，充电桩结束交易。'],
  'Charge with the selected profile.': ['Зарядка по выбранному профилю.', 'Mit dem gewählten Profil laden.', 'Cargar con el perfil seleccionado.', '選択したプロファイルで充電します。', '按所选曲线充电。'],
  'Omit the selected reply from the station capture only.': ['Убрать выбранный ответ только из журнала станции.', 'Die gewählte Antwort nur im Mitschnitt der Station weglassen.', 'Omitir la respuesta seleccionada solo en la captura de la estación.', '選択した応答をステーションのキャプチャからのみ省きます。', '仅从充电桩日志中省略所选应答。'],
  'Stop with a fault before the selected sample.': ['Остановиться с неисправностью перед выбранным замером.', 'Vor dem gewählten Messwert mit einem Fehler anhalten.', 'Detener con un fallo antes de la muestra seleccionada.', '選択したサンプルの前に故障で停止します。', '在所选采样之前因故障停止。'],
  'Delay the response to the selected sample.': ['Задержать ответ на выбранный замер.', 'Die Antwort auf den gewählten Messwert verzögern.', 'Retrasar la respuesta a la muestra seleccionada.', '選択したサンプルへの応答を遅らせます。', '延迟对所选采样的应答。'],
  'Customize run': ['Настроить прогон', 'Lauf anpassen', 'Personalizar ejecución', '実行をカスタマイズ', '自定义运行'],
  'Peak kW (1–22)': ['Пик, кВт (1–22)', 'Spitze kW (1–22)', 'Pico kW (1–22)', 'ピーク kW（1–22）', '峰值 kW（1–22）'],
  'Interval s (1–600)': ['Интервал, с (1–600)', 'Intervall s (1–600)', 'Intervalo s (1–600)', '間隔 秒（1–600）', '间隔 秒（1–600）'],
  'Sample (1–10)': ['Замер (1–10)', 'Messwert (1–10)', 'Muestra (1–10)', 'サンプル（1–10）', '采样（1–10）'],
  'Delay ms (100–8000)': ['Задержка, мс (100–8000)', 'Verzögerung ms (100–8000)', 'Retardo ms (100–8000)', '遅延 ms（100–8000）', '延迟 毫秒（100–8000）'],
  '10 samples. Interval changes simulated time. Delays above 5 s are flagged.': ['10 замеров. Интервал меняет смоделированное время. Задержки больше 5 с отмечаются.', '10 Messwerte. Das Intervall ändert die simulierte Zeit. Verzögerungen über 5 s werden markiert.', '10 muestras. El intervalo cambia el tiempo simulado. Los retardos de más de 5 s se marcan.', '10 サンプル。間隔はシミュレーション時間を変えます。5 秒を超える遅延はフラグ付けされます。', '10 次采样。间隔改变模拟时间。超过 5 秒的延迟会被标记。'],
  'Open recording': ['Открыть запись', 'Aufzeichnung öffnen', 'Abrir grabación', '記録を開く', '打开录制'],
  'Run simulation': ['Запустить моделирование', 'Simulation starten', 'Ejecutar simulación', 'シミュレーションを実行', '运行模拟'],
  'Running…': ['Выполняется…', 'Läuft…', 'En curso…', '実行中…', '运行中…'],
  'Runs over a local WebSocket on 127.0.0.1. Nothing leaves this computer.': ['Работает через локальный WebSocket на 127.0.0.1. Ничего не покидает этот компьютер.', 'Läuft über einen lokalen WebSocket auf 127.0.0.1. Nichts verlässt diesen Computer.', 'Funciona sobre un WebSocket local en 127.0.0.1. Nada sale de este equipo.', '127.0.0.1 のローカル WebSocket で実行します。データはこのコンピューターから出ません。', '通过 127.0.0.1 上的本地 WebSocket 运行，数据不会离开本机。'],
  'Captured on the local lab. Live runs are available in the desktop app.': ['Записано в локальной лаборатории. Живые прогоны доступны в настольном приложении.', 'Im lokalen Labor aufgezeichnet. Live-Läufe gibt es in der Desktop-App.', 'Capturado en el laboratorio local. Las ejecuciones en vivo están disponibles en la aplicación de escritorio.', 'ローカルラボで記録したものです。ライブ実行はデスクトップアプリで利用できます。', '在本地实验室录制。实时运行仅在桌面应用中可用。'],
  'The lab run did not complete. Open the recording of the same scenario instead.': ['Прогон в лаборатории не завершился. Откройте запись того же сценария.', 'Der Laborlauf wurde nicht abgeschlossen. Öffnen Sie stattdessen die Aufzeichnung desselben Szenarios.', 'La ejecución del laboratorio no terminó. Abra en su lugar la grabación del mismo escenario.', 'ラボの実行は完了しませんでした。代わりに同じシナリオの記録を開いてください。', '实验室运行未完成。请改为打开同一场景的录制。'],

  // local diagnosis
  'AI · Log diagnostics': ['ИИ · Диагностика журнала', 'KI · Log-Diagnose', 'IA · Diagnóstico del registro', 'AI · ログ診断', 'AI · 日志诊断'],
  'Local comparison against 10 lab recordings. Data stays on this device.': ['Локальное сравнение с 10 записями лаборатории. Данные остаются на этом устройстве.', 'Lokaler Vergleich mit 10 Laboraufzeichnungen. Die Daten bleiben auf diesem Gerät.', 'Comparación local con 10 grabaciones del laboratorio. Los datos se quedan en este dispositivo.', '10 件のラボ記録とローカルで比較します。データはこのデバイスから出ません。', '与 10 份实验室录制在本地比较，数据不会离开本设备。'],
  'Flagged lines · ': ['Строк с замечаниями · ', 'Markierte Zeilen · ', 'Líneas marcadas · ', 'フラグ付きの行 · ', '标记的行 · '],
  'No findings': ['Замечаний нет', 'Keine Befunde', 'Sin hallazgos', '指摘なし', '无发现'],
  'Lines ': ['Строки ', 'Zeilen ', 'Líneas ', '行 ', '行 '],
  'Similar scenario · ': ['Похожий сценарий · ', 'Ähnliches Szenario · ', 'Escenario similar · ', '類似シナリオ · ', '相似场景 · '],
  'No close match in the lab.': ['В лаборатории нет близкого сценария.', 'Keine nahe Entsprechung im Labor.', 'Sin coincidencia cercana en el laboratorio.', 'ラボに近いシナリオはありません。', '实验室中没有相近的场景。'],
  'Checks only cover events in this capture.': ['Проверки охватывают только события этого журнала.', 'Die Prüfungen decken nur Ereignisse dieses Mitschnitts ab.', 'Las comprobaciones solo cubren eventos de esta captura.', 'チェックはこのキャプチャ内のイベントのみが対象です。', '检查仅涵盖此日志中的事件。'],
  'Go to first finding': ['К первому замечанию', 'Zum ersten Befund', 'Ir al primer hallazgo', '最初の指摘へ移動', '转到第一个发现'],
  'Prompt for selected message': ['Запрос по выбранному сообщению', 'Prompt zur gewählten Nachricht', 'Instrucción para el mensaje seleccionado', '選択したメッセージ用のプロンプト', '所选消息的提示词'],
  'Copy prompt': ['Копировать запрос', 'Prompt kopieren', 'Copiar instrucción', 'プロンプトをコピー', '复制提示词'],
  'Copied': ['Скопировано', 'Kopiert', 'Copiado', 'コピーしました', '已复制'],
  'Press ⌘C or Ctrl+C': ['Нажмите ⌘C или Ctrl+C', 'Drücken Sie ⌘C oder Strg+C', 'Pulse ⌘C o Ctrl+C', '⌘C または Ctrl+C を押してください', '请按 ⌘C 或 Ctrl+C'],
  'Help me review this OCPP event. Separate observations from hypotheses and list the evidence still needed.': ['Помоги разобрать это событие OCPP. Отдели наблюдения от гипотез и перечисли, каких данных ещё не хватает.', 'Hilf mir, dieses OCPP-Ereignis zu prüfen. Trenne Beobachtungen von Hypothesen und nenne die noch nötigen Belege.', 'Ayúdame a revisar este evento OCPP. Separa observaciones de hipótesis y enumera la evidencia que aún falta.', 'この OCPP イベントの確認を手伝ってください。観察と仮説を分け、まだ必要な証拠を挙げてください。', '请帮我分析这个 OCPP 事件。区分观察与假设，并列出仍需的证据。'],
  'The recording may be incomplete. Compare the server response with the same message ID.': ['Запись может быть неполной. Сравните ответ сервера с тем же ID сообщения.', 'Die Aufzeichnung ist vielleicht unvollständig. Vergleichen Sie die Serverantwort mit derselben Nachrichten-ID.', 'La grabación puede estar incompleta. Compare la respuesta del servidor con el mismo ID de mensaje.', '記録が不完全な可能性があります。同じメッセージ ID のサーバー応答と比較してください。', '记录可能不完整。请对比同一消息 ID 的服务器应答。'],
  'The request may precede the capture. Inspect the previous file.': ['Запрос мог быть до начала журнала. Проверьте предыдущий файл.', 'Die Anfrage liegt vielleicht vor dem Mitschnitt. Prüfen Sie die vorige Datei.', 'La solicitud puede ser anterior a la captura. Revise el archivo anterior.', '要求はキャプチャ開始前の可能性があります。前のファイルを確認してください。', '请求可能早于日志开始。请检查上一个文件。'],
  'The station reported a fault. Check its event log before assigning a cause.': ['Станция сообщила о неисправности. Проверьте её журнал событий, прежде чем называть причину.', 'Die Station hat einen Fehler gemeldet. Prüfen Sie ihr Ereignisprotokoll, bevor Sie eine Ursache nennen.', 'La estación informó un fallo. Revise su registro de eventos antes de asignar una causa.', 'ステーションが故障を報告しました。原因を判断する前にイベントログを確認してください。', '充电桩报告了故障。确定原因前请检查其事件日志。'],
  'Processing or transport may be slow. Compare timestamps at both endpoints.': ['Обработка или передача может быть медленной. Сравните метки времени на обеих сторонах.', 'Verarbeitung oder Übertragung ist vielleicht langsam. Vergleichen Sie die Zeitstempel an beiden Enden.', 'El procesamiento o el transporte pueden ser lentos. Compare las marcas de tiempo en ambos extremos.', '処理または伝送が遅い可能性があります。両端のタイムスタンプを比較してください。', '处理或传输可能较慢。请对比两端的时间戳。'],
  'Check the returned status and authorization policy. A refusal alone does not imply hardware failure.': ['Проверьте возвращённый статус и политику авторизации. Отказ сам по себе не означает неисправность оборудования.', 'Prüfen Sie den zurückgegebenen Status und die Autorisierungsregeln. Eine Ablehnung allein bedeutet keinen Hardwarefehler.', 'Revise el estado devuelto y la política de autorización. Un rechazo por sí solo no implica un fallo de hardware.', '返された状態と認可ポリシーを確認してください。拒否だけではハードウェア故障を意味しません。', '请检查返回的状态和授权策略。仅被拒绝并不意味着硬件故障。'],
  'Inspect the error code and check the request schema.': ['Проверьте код ошибки и схему запроса.', 'Prüfen Sie den Fehlercode und das Schema der Anfrage.', 'Revise el código de error y el esquema de la solicitud.', 'エラーコードを確認し、要求のスキーマをチェックしてください。', '请检查错误代码和请求的模式。'],
  'Check the previous file and server log for the missing sequence number.': ['Поищите пропущенный номер в предыдущем файле и журнале сервера.', 'Suchen Sie die fehlende Sequenznummer in der vorigen Datei und im Server-Log.', 'Busque el número de secuencia que falta en el archivo anterior y en el registro del servidor.', '欠けたシーケンス番号を前のファイルとサーバーログで確認してください。', '请在上一个文件和服务器日志中查找缺失的序号。'],
  'Check time zones and clock synchronization before interpreting latency.': ['Прежде чем оценивать задержки, проверьте часовые пояса и синхронизацию часов.', 'Prüfen Sie Zeitzonen und Uhrensynchronisation, bevor Sie Latenzen deuten.', 'Revise las zonas horarias y la sincronización de relojes antes de interpretar la latencia.', '遅延を解釈する前にタイムゾーンと時計の同期を確認してください。', '解读延迟前请检查时区和时钟同步。'],
  'Check TransactionEvent fields against the selected version.': ['Сверьте поля TransactionEvent с выбранной версией.', 'Prüfen Sie die TransactionEvent-Felder gegen die gewählte Version.', 'Compruebe los campos de TransactionEvent con la versión seleccionada.', 'TransactionEvent のフィールドを選択したバージョンと照合してください。', '请按所选版本检查 TransactionEvent 字段。'],
  'Check for retries of the same transaction event.': ['Проверьте повторы одного и того же события транзакции.', 'Prüfen Sie auf Wiederholungen desselben Transaktionsereignisses.', 'Busque reintentos del mismo evento de transacción.', '同じトランザクションイベントの再送を確認してください。', '请检查同一交易事件是否被重发。'],
  'Check repeated message IDs and pairing.': ['Проверьте повторяющиеся ID сообщений и сопоставление.', 'Prüfen Sie wiederholte Nachrichten-IDs und die Zuordnung.', 'Revise los ID de mensaje repetidos y el emparejamiento.', '重複したメッセージ ID と対応付けを確認してください。', '请检查重复的消息 ID 和配对。'],

  // examples page
  'Examples': ['Примеры', 'Beispiele', 'Ejemplos', 'サンプル', '示例'],
  'Synthetic OCPP examples. Select a case to inspect its messages.': ['Синтетические примеры OCPP. Выберите случай, чтобы изучить его сообщения.', 'Synthetische OCPP-Beispiele. Wählen Sie einen Fall, um seine Nachrichten zu prüfen.', 'Ejemplos OCPP sintéticos. Seleccione un caso para inspeccionar sus mensajes.', '合成した OCPP サンプルです。ケースを選んでメッセージを確認してください。', '合成的 OCPP 示例。选择一个案例查看其消息。'],
  'Select a measurement to compare power and battery level.': ['Выберите измерение, чтобы сравнить мощность и заряд батареи.', 'Wählen Sie eine Messgröße, um Leistung und Ladestand zu vergleichen.', 'Seleccione una medida para comparar potencia y nivel de batería.', '測定値を選んで電力とバッテリー残量を比較してください。', '选择一个测量量以对比功率和电量。'],
  'Registration rejected. Check the station ID and backend enrollment.': ['Регистрация отклонена. Проверьте ID станции и её регистрацию на сервере.', 'Anmeldung abgelehnt. Prüfen Sie die Stations-ID und die Registrierung im Backend.', 'Registro rechazado. Revise el ID de la estación y su alta en el backend.', '登録が拒否されました。ステーション ID とバックエンドへの登録を確認してください。', '注册被拒绝。请检查充电桩 ID 和后台登记。'],
  'Driver authorization was declined. Check token validity and permissions.': ['Авторизация водителя отклонена. Проверьте действительность токена и права.', 'Die Autorisierung des Fahrers wurde abgelehnt. Prüfen Sie Gültigkeit und Rechte des Tokens.', 'Se rechazó la autorización del conductor. Revise la validez y los permisos del token.', 'ドライバーの認可が拒否されました。トークンの有効性と権限を確認してください。', '司机授权被拒绝。请检查令牌有效性和权限。'],
  'Compare the request with the other log.': ['Сравните запрос с другим журналом.', 'Vergleichen Sie die Anfrage mit dem anderen Log.', 'Compare la solicitud con el otro registro.', '要求をもう一方のログと比較してください。', '将请求与另一份日志对比。'],
  'Check capture coverage first.': ['Сначала проверьте полноту журнала.', 'Prüfen Sie zuerst die Abdeckung des Mitschnitts.', 'Revise primero la cobertura de la captura.', 'まずキャプチャの範囲を確認してください。', '请先检查日志的覆盖范围。'],

  // comparison of two logs
  'Close comparison': ['Закрыть сравнение', 'Vergleich schließen', 'Cerrar comparación', '比較を閉じる', '关闭对比'],
  ' matched　·　': [' совпадает　·　', ' übereinstimmend　·　', ' coincidentes　·　', ' 件一致　·　', ' 条匹配　·　'],
  ' difference　·　': [' различие　·　', ' Unterschied　·　', ' diferencia　·　', ' 件の差異　·　', ' 处差异　·　'],
  ' differences　·　': [' различий　·　', ' Unterschiede　·　', ' diferencias　·　', ' 件の差異　·　', ' 处差异　·　'],
  ' ambiguous IDs': [' неоднозначных ID', ' mehrdeutige IDs', ' ID ambiguos', ' 件のあいまいな ID', ' 个不明确的 ID'],
  'A = current capture. B = ': ['A = текущий журнал. B = ', 'A = aktueller Mitschnitt. B = ', 'A = captura actual. B = ', 'A = 現在のキャプチャ。B = ', 'A = 当前日志。B = '],
  'No exact matches.': ['Точных совпадений нет.', 'Keine exakten Übereinstimmungen.', 'Sin coincidencias exactas.', '完全に一致するものはありません。', '没有完全匹配。'],
  'Median B − A = ': ['Медиана B − A = ', 'Median B − A = ', 'Mediana B − A = ', 'B − A の中央値 = ', 'B − A 中位数 = '],
  ' ms, including transport delay. This is not a clock correction.': [' мс с учётом задержки передачи. Это не поправка часов.', ' ms, einschließlich Übertragungsverzögerung. Das ist keine Uhrkorrektur.', ' ms, incluido el retardo de transporte. No es una corrección de reloj.', ' ms（伝送遅延を含む）。時計の補正値ではありません。', ' 毫秒，含传输延迟。这不是时钟校正。'],
  ' First 100 differences shown.': [' Показаны первые 100 различий.', ' Die ersten 100 Unterschiede werden gezeigt.', ' Se muestran las primeras 100 diferencias.', ' 最初の 100 件の差異を表示しています。', ' 仅显示前 100 处差异。'],
  'Same request': ['Тот же запрос', 'Gleiche Anfrage', 'Misma solicitud', '同じ要求', '相同请求'],
  'Reply recorded only in': ['Ответ записан только в', 'Antwort nur aufgezeichnet in', 'Respuesta registrada solo en', '応答の記録は次のみ', '应答仅记录于'],
  'Only in A': ['Только в A', 'Nur in A', 'Solo en A', 'A のみ', '仅在 A 中'],
  'Only in B': ['Только в B', 'Nur in B', 'Solo en B', 'B のみ', '仅在 B 中'],
  'Different content': ['Разное содержимое', 'Abweichender Inhalt', 'Contenido distinto', '内容が異なります', '内容不同'],
  ' line ': [' строка ', ' Zeile ', ' línea ', ' 行 ', ' 行 '],
  ' / B line ': [' / B строка ', ' / B Zeile ', ' / B línea ', ' / B 行 ', ' / B 行 '],
  'B · line ': ['B · строка ', 'B · Zeile ', 'B · línea ', 'B · 行 ', 'B · 行 '],
  ' at ': [' в ', ' um ', ' a las ', ' 時刻 ', ' 时间 '],
  ' has no matching frame in A.': [' не имеет совпадающего фрейма в A.', ' hat keinen passenden Frame in A.', ' no tiene trama coincidente en A.', ' に一致するフレームは A にありません。', ' 在 A 中没有匹配的报文帧。'],
  'Could not compare': ['Не удалось сравнить', 'Vergleich nicht möglich', 'No se pudo comparar', '比較できませんでした', '无法对比'],
  'server capture': ['журнал сервера', 'Server-Mitschnitt', 'captura del servidor', 'サーバーのキャプチャ', '服务器日志'],
  'simulated server capture': ['смоделированный журнал сервера', 'simulierter Server-Mitschnitt', 'captura simulada del servidor', 'シミュレートしたサーバーのキャプチャ', '模拟的服务器日志'],
  'Comparison requires timestamped envelopes in both files.': ['Для сравнения нужны конверты с метками времени в обоих файлах.', 'Der Vergleich braucht Umschläge mit Zeitstempel in beiden Dateien.', 'La comparación requiere sobres con marca de tiempo en ambos archivos.', '比較には両方のファイルにタイムスタンプ付きエンベロープが必要です。', '对比要求两个文件都使用带时间戳的信封格式。'],

  // session issue labels
  'Missing start': ['Нет начала', 'Beginn fehlt', 'Falta el inicio', '開始がありません', '缺少开始'],
  'Missing end': ['Нет завершения', 'Ende fehlt', 'Falta el final', '終了がありません', '缺少结束'],
  'Ambiguous session': ['Сессия неоднозначна', 'Mehrdeutiger Ladevorgang', 'Sesión ambigua', 'セッションを特定できません', '会话不明确'],
  'Missing or invalid time': ['Время отсутствует или неверно', 'Zeit fehlt oder ist ungültig', 'Hora ausente o no válida', '時刻がないか不正です', '时间缺失或无效'],
  'No boundary readings': ['Нет показаний на границах', 'Keine Zählerstände an Beginn und Ende', 'Sin lecturas al inicio y al final', '開始・終了時のメーター値がありません', '缺少起止电表读数'],
  'Meter decreased': ['Показания счётчика уменьшились', 'Zählerstand gesunken', 'El contador disminuyó', 'メーター値が減少しました', '电表读数下降'],
  // Sessions dialog and analysis pages
  'Charging sessions': ['Зарядные сессии', 'Ladevorgänge', 'Sesiones de carga', '充電セッション', '充电会话'],
  'Duration uses event times. Energy uses the start and end meter readings.': ['Длительность — по времени событий. Энергия — по показаниям счётчика в начале и в конце.', 'Die Dauer folgt den Ereigniszeiten, die Energie den Zählerständen an Beginn und Ende.', 'La duración usa las horas de los eventos. La energía usa las lecturas del contador al inicio y al final.', '時間はイベント時刻、エネルギーは開始時と終了時のメーター値から求めます。', '时长取自事件时间，电量取自开始和结束时的电表读数。'],
  'No transaction events in this capture.': ['В журнале нет событий транзакций.', 'Dieser Mitschnitt enthält keine Transaktionsereignisse.', 'Esta captura no contiene eventos de transacción.', 'このキャプチャにはトランザクションイベントがありません。', '此报文日志中没有交易事件。'],
  'Connector': ['Разъём', 'Anschluss', 'Conector', 'コネクタ', '连接器'],
  'Duration': ['Длительность', 'Dauer', 'Duración', '所要時間', '时长'],
  'Energy': ['Энергия', 'Energie', 'Energía', 'エネルギー', '电量'],
  'Start': ['Начало', 'Beginn', 'Inicio', '開始', '开始'],
  'First event': ['Первое событие', 'Erstes Ereignis', 'Primer evento', '最初のイベント', '首个事件'],
  'End': ['Завершение', 'Ende', 'Fin', '終了', '结束'],
  'Previous': ['Назад', 'Zurück', 'Anterior', '前へ', '上一页'],
  'Next': ['Далее', 'Weiter', 'Siguiente', '次へ', '下一页'],
  'Station archive': ['Архив станций', 'Stationsarchiv', 'Archivo de estaciones', 'ステーションアーカイブ', '充电桩归档'],
  'Firmware Compare': ['Сравнение прошивок', 'Firmware-Vergleich', 'Comparar firmware', 'ファームウェア比較', '固件对比'],
  'Energy Audit': ['Проверка энергии', 'Energieprüfung', 'Auditoría de energía', 'エネルギー監査', '电量核对'],
  'This analysis could not be completed. Check the input and try again.': ['Анализ не удалось выполнить. Проверьте входные данные и повторите.', 'Diese Analyse konnte nicht abgeschlossen werden. Eingabe prüfen und erneut versuchen.', 'No se pudo completar este análisis. Revise los datos y vuelva a intentarlo.', 'この分析を完了できませんでした。入力を確認してもう一度お試しください。', '无法完成此分析。请检查输入后重试。'],
  'This analysis runs in the Ohmbrook window or under ohmbrook --serve.': ['Этот анализ работает в окне Ohmbrook или под ohmbrook --serve.', 'Diese Analyse läuft im Ohmbrook-Fenster oder unter ohmbrook --serve.', 'Este análisis funciona en la ventana de Ohmbrook o con ohmbrook --serve.', 'この分析は Ohmbrook のウィンドウか ohmbrook --serve で動作します。', '此分析需在 Ohmbrook 窗口或 ohmbrook --serve 下运行。'],

  // station archive
  'OCPP 1.6 · station : [frame] · TXT · 64 MiB': ['OCPP 1.6 · станция : [фрейм] · TXT · 64 МиБ', 'OCPP 1.6 · Station : [Frame] · TXT · 64 MiB', 'OCPP 1.6 · estación : [trama] · TXT · 64 MiB', 'OCPP 1.6 · ステーション : [フレーム] · TXT · 64 MiB', 'OCPP 1.6 · 充电桩 : [报文帧] · TXT · 64 MiB'],
  'Open archive': ['Открыть архив', 'Archiv öffnen', 'Abrir archivo', 'アーカイブを開く', '打开归档'],
  'Clear recordings': ['Очистить записи', 'Aufzeichnungen löschen', 'Borrar grabaciones', '記録を消去', '清除记录'],
  'ID': ['ID', 'ID', 'ID', 'ID', 'ID'],
  'Complete': ['Полные', 'Vollständig', 'Completas', '完了', '完整'],
  'Partial': ['Неполные', 'Unvollständig', 'Parciales', '不完全', '不完整'],
  'Faults': ['Неисправности', 'Störungen', 'Fallos', '故障', '故障'],
  'Retries': ['Повторы', 'Wiederholungen', 'Reintentos', '再送', '重试'],
  'Frames': ['Фреймы', 'Frames', 'Tramas', 'フレーム', '报文帧'],
  'All': ['Все', 'Alle', 'Todas', 'すべて', '全部'],
  'Power drops': ['Провалы мощности', 'Leistungseinbrüche', 'Caídas de potencia', '電力低下', '功率骤降'],
  'Above profile': ['Выше профиля', 'Über dem Profil', 'Por encima del perfil', 'プロファイル超過', '超出配置'],
  'Unexpected stop': ['Неожиданная остановка', 'Unerwarteter Abbruch', 'Parada inesperada', '予期しない停止', '意外停止'],
  'How to read these flags': ['Как читать эти отметки', 'So lesen Sie diese Markierungen', 'Cómo leer estas marcas', 'これらのフラグの読み方', '如何解读这些标记'],
  'Drop from at least 2 kW by 50% within five minutes. Profile checks use accepted relative TxProfile limits in W with one period. Review the samples before drawing conclusions.': ['Провал — падение мощности не ниже 2 кВт на 50% за пять минут. Профиль проверяется по принятым относительным лимитам TxProfile в Вт с одним периодом. Прежде чем делать выводы, просмотрите замеры.', 'Einbruch: von mindestens 2 kW um 50 % innerhalb von fünf Minuten. Profilprüfungen nutzen angenommene relative TxProfile-Grenzen in W mit einer Periode. Vor Schlussfolgerungen die Messwerte prüfen.', 'Caída: desde al menos 2 kW un 50 % en cinco minutos. Las comprobaciones de perfil usan límites TxProfile relativos aceptados en W con un periodo. Revise las muestras antes de sacar conclusiones.', '低下：2 kW 以上から 5 分以内に 50% 下がること。プロファイル判定には、受理された相対 TxProfile の W 単位・1 期間の上限を使います。結論の前にサンプルを確認してください。', '骤降：功率从至少 2 kW 在五分钟内下降 50%。配置检查使用已接受的、单位为 W 且只有一个时段的相对 TxProfile 限值。下结论前请先查看采样。'],
  'min': ['мин', 'min', 'min', '分', '分钟'],

  // energy audit and firmware comparison
  'Billed energy minus meter change. Match the same session and meter.': ['Выставленная энергия минус изменение счётчика. Сверяйте одну и ту же сессию и счётчик.', 'Abgerechnete Energie minus Zählerdifferenz. Denselben Ladevorgang und Zähler vergleichen.', 'Energía facturada menos la variación del contador. Compare la misma sesión y el mismo contador.', '請求エネルギーからメーター変化量を引いた値です。同じセッションとメーターで照合してください。', '计费电量减去电表变化量。请对照同一会话和同一电表。'],
  'Billed kWh': ['Выставлено, кВт·ч', 'Abgerechnet kWh', 'kWh facturados', '請求 kWh', '计费 kWh'],
  'Calculate': ['Рассчитать', 'Berechnen', 'Calcular', '計算', '计算'],
  'A is the current log. Choose B from the same test scenario.': ['A — текущий журнал. Выберите B из того же тестового сценария.', 'A ist das aktuelle Log. B aus demselben Testszenario wählen.', 'A es el registro actual. Elija B del mismo escenario de prueba.', 'A は現在のログです。同じテストシナリオの B を選んでください。', 'A 为当前日志。请选择同一测试场景的 B。'],
  'Different request mix.': ['Состав запросов различается.', 'Unterschiedliche Anfragemischung.', 'Distinta mezcla de solicitudes.', 'リクエストの構成が異なります。', '请求构成不同。'],
  'Excluded': ['Исключено', 'Ausgeschlossen', 'Excluidas', '除外', '已排除'],
  'Requests': ['Запросы', 'Anfragen', 'Solicitudes', 'リクエスト', '请求'],
  'Errors / declines': ['Ошибки / отказы', 'Fehler / Ablehnungen', 'Errores / rechazos', 'エラー / 拒否', '错误 / 拒绝'],
  'Timed replies': ['Ответы со временем', 'Zeitgemessene Antworten', 'Respuestas con tiempo', '時間計測済みの応答', '已计时应答'],
  'p95 · ms': ['p95 · мс', 'p95 · ms', 'p95 · ms', 'p95 · ms', 'p95 · 毫秒'],

  // pcapng captures converted for the vehicle side
  'Not a pcapng file.': ['Это не файл pcapng.', 'Keine pcapng-Datei.', 'No es un archivo pcapng.', 'pcapng ファイルではありません。', '不是 pcapng 文件。'],
  'A pcapng block is cut short.': ['Блок pcapng обрывается.', 'Ein pcapng-Block ist abgeschnitten.', 'Un bloque pcapng está cortado.', 'pcapng のブロックが途中で切れています。', 'pcapng 数据块被截断。'],
  'A pcapng block has a broken length.': ['У блока pcapng неверная длина.', 'Ein pcapng-Block hat eine fehlerhafte Länge.', 'Un bloque pcapng tiene una longitud incorrecta.', 'pcapng のブロック長が壊れています。', 'pcapng 数据块长度错误。'],
  'This pcapng version is not supported.': ['Эта версия pcapng не поддерживается.', 'Diese pcapng-Version wird nicht unterstützt.', 'Esta versión de pcapng no es compatible.', 'この pcapng のバージョンには対応していません。', '不支持此 pcapng 版本。'],
  'Only Ethernet interfaces can be read from a pcapng file.': ['Из файла pcapng читаются только интерфейсы Ethernet.', 'Aus einer pcapng-Datei lassen sich nur Ethernet-Schnittstellen lesen.', 'De un archivo pcapng solo se leen interfaces Ethernet.', 'pcapng ファイルから読めるのは Ethernet インターフェースだけです。', '只能读取 pcapng 文件中的以太网接口。'],
  'A pcapng packet names an interface the file does not describe.': ['Пакет pcapng ссылается на интерфейс, которого нет в файле.', 'Ein pcapng-Paket nennt eine Schnittstelle, die die Datei nicht beschreibt.', 'Un paquete pcapng indica una interfaz que el archivo no describe.', 'pcapng のパケットが、ファイルに記述のないインターフェースを指しています。', 'pcapng 数据包引用了文件中未描述的接口。'],
  'A pcapng packet time cannot be written to a classic pcap file.': ['Время пакета pcapng нельзя записать в классический файл pcap.', 'Die Zeit eines pcapng-Pakets passt nicht in eine klassische pcap-Datei.', 'La hora de un paquete pcapng no cabe en un archivo pcap clásico.', 'pcapng のパケット時刻を従来の pcap ファイルに書けません。', 'pcapng 数据包的时间无法写入经典 pcap 文件。'],
  'The converted capture is larger than 8 MiB.': ['После преобразования запись больше 8 МиБ.', 'Der umgewandelte Mitschnitt ist größer als 8 MiB.', 'La captura convertida supera los 8 MiB.', '変換後のキャプチャが 8 MiB を超えます。', '转换后的抓包文件超过 8 MiB。'],
};

// English first, then the others in the order of each text's translations.
export const languages = ['en', 'ru', 'de', 'es', 'ja', 'zh'];
let current = 'en';

export function setLanguage(code) {
  current = code;
}

export function language() {
  return current;
}

export function tr(text) {
  const index = languages.indexOf(current) - 1;
  if (index < 0 || !Object.hasOwn(messages, text)) return text;
  return messages[text][index];
}

// What the importer adds to a refused line, each on a line of its own: the layout the file
// was read as, the start of the line (already cut short and made safe), and a hint.
function importContext(error) {
  const context = [];
  if (typeof error?.layout === 'string') context.push(tr('Read as ') + tr(error.layout));
  if (typeof error?.excerpt === 'string') context.push(tr('Start of the line: ') + error.excerpt);
  if (typeof error?.hint === 'string') context.push(tr(error.hint));
  return context;
}

const standardTail = ' · Expected an OCPP JSON frame or a timestamped envelope.';

// The text for a failed open or comparison. A line error keeps only its number: every layout's
// wording reads as the one standard format message there.
export function errorMessage(error) {
  const message = String(error?.message ?? error ?? '');
  const line = /^Line (\d+)/.exec(message);
  if (line) return [tr('Line ') + line[1] + tr(standardTail), ...importContext(error)].join('\n');
  if (Object.hasOwn(messages, message)) return tr(message);
  return tr('Check the file format and UTF-8 encoding.');
}
