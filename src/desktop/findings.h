// The frame findings the report knows, the report's fixed page texts, and the report's checks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"

namespace ohmbrook::desktop {

// A finding name with its recommended next check, in English and Russian.
struct Finding {
  std::string_view name;
  std::string_view nextCheck;
  std::string_view ruName;
  std::string_view ruNextCheck;
};

inline constexpr std::array<Finding, 12> kFindings{{
    {"Sequence gap", "Compare both transaction logs", "Пропуск номера", "Сверить оба журнала транзакции"},
    {"Repeated sequence number", "Check retries and event IDs", "Повтор номера", "Проверить повторы и ID событий"},
    {"Invalid transaction event", "Check the event schema", "Ошибка события", "Сверить поля со схемой события"},
    {"No reply in capture", "Check the matching server log", "Нет ответа в записи", "Сверить ответ в журнале сервера"},
    {"No request in capture", "Check the capture start time", "Нет запроса в записи", "Проверить время начала записи"},
    {"Duplicate request ID", "Check ID reuse on this connection", "Повтор ID запроса", "Проверить повтор ID в соединении"},
    {"Ambiguous reply", "Compare IDs and timestamps", "Неоднозначный ответ", "Сверить ID и метки времени"},
    {"Station fault", "Review the station fault log", "Ошибка станции", "Проверить журнал ошибок станции"},
    {"Reply over 5 s", "Compare response times on both ends", "Ответ дольше 5 с", "Сравнить задержки с обеих сторон"},
    {"Protocol error", "Review the OCPP error code", "Ошибка протокола", "Проверить код ошибки OCPP"},
    {"Request declined", "Review the returned status", "Запрос отклонён", "Проверить статус в ответе"},
    {"Check clock order", "Check time zones and clock sync", "Нарушен порядок времени", "Проверить часовые пояса и часы"},
}};

// The entry of `name`, or nullptr for a name outside the table.
const Finding* findFinding(std::string_view name);

// The fixed page texts, English and Russian.
struct Label {
  std::string_view en;
  std::string_view ru;
};
inline constexpr Label kTitle{"Charging log review", "Анализ журнала зарядки"};
inline constexpr Label kSubtitle{"Local analysis", "Локальный анализ"};
inline constexpr Label kMessages{"Messages", "Сообщения"};
inline constexpr Label kFlaggedLines{"Flagged lines", "Строки с замечаниями"};
inline constexpr Label kFindingsLabel{"Findings", "Замечания"};
inline constexpr Label kLineHead{"LINE", "СТРОКА"};
inline constexpr Label kObservationHead{"OBSERVATION", "НАБЛЮДЕНИЕ"};
inline constexpr Label kNextCheckHead{"NEXT CHECK", "ЧТО ПРОВЕРИТЬ"};
inline constexpr Label kEmptyNote{"No findings under the current checks.", "Текущие проверки не выявили замечаний."};
inline constexpr Label kFooterNote{
    "A missing entry can reflect an incomplete capture. Confirm with the other endpoint.",
    "Пропуск может быть связан с неполной записью. Сверьте журнал второй стороны."};
inline constexpr Label kFooterMark{"NO RAW MESSAGES OR IDENTIFIERS", "БЕЗ ИСХОДНЫХ СООБЩЕНИЙ И ИДЕНТИФИКАТОРОВ"};
inline constexpr std::array<Label, 11> kLabels{kTitle,        kSubtitle,        kMessages,      kFlaggedLines,
                                               kFindingsLabel, kLineHead,        kObservationHead, kNextCheckHead,
                                               kEmptyNote,     kFooterNote,      kFooterMark};

// Checks of a findings list shared by the preview and the export, in their order: the lists'
// lengths ("invalid report"), then each entry's line ("invalid line") and name ("invalid finding").
base::Expected<void> checkFindings(const std::vector<std::int64_t>& lines, const std::vector<std::string>& findings);

// Desk.Report: the checked list as text, one "Line %d · %s" per entry.
base::Expected<std::string> reportText(const std::vector<std::int64_t>& lines, const std::vector<std::string>& findings);

}  // namespace ohmbrook::desktop
