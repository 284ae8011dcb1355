// Translations: each English text maps to Russian, German, Spanish, Japanese, Simplified Chinese.
export const messages = {
  'Trace inspector': ['Инспектор трассы', 'Trace-Inspektor', 'Inspector de trazas', 'トレースインスペクター', '报文检查器'],
  '＋　Open capture': ['＋　Открыть запись', '＋　Mitschnitt öffnen', '＋　Abrir captura', '＋　キャプチャを開く', '＋　打开抓包'],
  'Open capture': ['Открыть запись', 'Mitschnitt öffnen', 'Abrir captura', 'キャプチャを開く', '打开抓包'],
  'OCPP Lab': ['Лаборатория OCPP', 'OCPP-Labor', 'Laboratorio OCPP', 'OCPP ラボ', 'OCPP 实验室'],
  'Sessions': ['Сеансы', 'Sitzungen', 'Sesiones', 'セッション', '会话'],
  'Live Connections': ['Живые подключения', 'Live-Verbindungen', 'Conexiones en vivo', 'ライブ接続', '实时连接'],
  'EXAMPLES': ['ПРИМЕРЫ', 'BEISPIELE', 'EJEMPLOS', 'サンプル', '示例'],
  'Missing reply': ['Нет ответа', 'Fehlende Antwort', 'Respuesta ausente', '応答なし', '缺少应答'],
  'Blocked card': ['Заблокированная карта', 'Gesperrte Karte', 'Tarjeta bloqueada', 'ブロックされたカード', '卡片被拒'],
  'Normal charge': ['Обычная зарядка', 'Normaler Ladevorgang', 'Carga normal', '通常の充電', '正常充电'],
  'Sequence gap': ['Пропуск в последовательности', 'Sequenzlücke', 'Hueco de secuencia', 'シーケンス欠番', '序号缺口'],
  'LOCAL FILE': ['ЛОКАЛЬНЫЙ ФАЙЛ', 'LOKALE DATEI', 'ARCHIVO LOCAL', 'ローカルファイル', '本地文件'],
  'Close file': ['Закрыть файл', 'Datei schließen', 'Cerrar archivo', 'ファイルを閉じる', '关闭文件'],
  'ⓘ　Log format': ['ⓘ　Формат журнала', 'ⓘ　Log-Format', 'ⓘ　Formato del registro', 'ⓘ　ログ形式', 'ⓘ　日志格式'],
  'Compare logs': ['Сравнить журналы', 'Logs vergleichen', 'Comparar registros', 'ログを比較', '比较日志'],
  'View report': ['Открыть отчёт', 'Bericht ansehen', 'Ver informe', 'レポートを表示', '查看报告'],
  'Theme': ['Тема', 'Design', 'Tema', 'テーマ', '主题'],
  'System': ['Системная', 'System', 'Sistema', 'システム', '跟随系统'],
  'Dark': ['Тёмная', 'Dunkel', 'Oscuro', 'ダーク', '深色'],
  'Light': ['Светлая', 'Hell', 'Claro', 'ライト', '浅色'],
  'Language': ['Язык', 'Sprache', 'Idioma', '言語', '语言'],
  'AI · Local log diagnostics': ['ИИ · Локальная диагностика журнала', 'KI · Lokale Log-Diagnose', 'IA · Diagnóstico local del registro', 'AI · ローカルログ診断', 'AI · 本地日志诊断'],
  '●　Local analysis': ['●　Локальный анализ', '●　Lokale Analyse', '●　Análisis local', '●　ローカル解析', '●　本地分析'],
  'Power samples': ['Замеры мощности', 'Leistungswerte', 'Muestras de potencia', '電力サンプル', '功率采样'],
  'Imported active power by sample': ['Потребляемая активная мощность по замерам', 'Bezogene Wirkleistung je Messwert', 'Potencia activa importada por muestra', 'サンプルごとの受電有効電力', '各采样的输入有功功率'],
  'Messages from station': ['Сообщения от станции', 'Nachrichten der Station', 'Mensajes de la estación', 'ステーションからのメッセージ', '来自充电桩的消息'],
  'Messages from server': ['Сообщения от сервера', 'Nachrichten des Servers', 'Mensajes del servidor', 'サーバーからのメッセージ', '来自服务器的消息'],
  'Search by action or ID': ['Поиск по действию или ID', 'Nach Aktion oder ID suchen', 'Buscar por acción o ID', 'アクションまたは ID で検索', '按操作或 ID 搜索'],
  'All': ['Все', 'Alle', 'Todos', 'すべて', '全部'],
  'Flagged': ['С замечаниями', 'Markiert', 'Marcados', 'フラグ付き', '已标记'],
  'Line': ['Строка', 'Zeile', 'Línea', '行', '行'],
  'From': ['От', 'Von', 'De', '送信元', '来自'],
  'Message': ['Сообщение', 'Nachricht', 'Mensaje', 'メッセージ', '消息'],
  'Frame': ['Фрейм', 'Frame', 'Trama', 'フレーム', '帧'],
  'Save PDF': ['Сохранить PDF', 'PDF speichern', 'Guardar PDF', 'PDF を保存', '保存 PDF'],
  'AI prompt': ['Запрос для ИИ', 'KI-Prompt', 'Indicación para IA', 'AI プロンプト', 'AI 提示词'],
  'Copy': ['Копировать', 'Kopieren', 'Copiar', 'コピー', '复制'],
  'Done': ['Готово', 'Fertig', 'Listo', '完了', '完成'],
  'Desktop bridge unavailable': ['Мост приложения недоступен', 'Desktop-Brücke nicht verfügbar', 'Puente de escritorio no disponible', 'デスクトップブリッジを利用できません', '桌面桥接不可用'],
  'The page runs in browser mode: captures, examples and search work; native features stay off.': [
    'Страница работает в режиме браузера: записи, примеры и поиск доступны, функции приложения отключены.',
    'Die Seite läuft im Browsermodus: Mitschnitte, Beispiele und Suche funktionieren, native Funktionen bleiben aus.',
    'La página funciona en modo navegador: capturas, ejemplos y búsqueda funcionan; las funciones nativas quedan desactivadas.',
    'ページはブラウザーモードで動作しています。キャプチャ、サンプル、検索は使えますが、ネイティブ機能は無効です。',
    '页面以浏览器模式运行：抓包、示例和搜索可用，本机功能保持关闭。',
  ],
};

const order = ['ru', 'de', 'es', 'ja', 'zh'];
let current = 'en';

export function setLanguage(code) {
  current = code;
}

export function language() {
  return current;
}

export function tr(text) {
  const index = order.indexOf(current);
  if (index < 0) return text;
  return messages[text]?.[index] ?? text;
}
