#pragma once

#include <charconv>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SplitText.h"
#include "engine/core/World.h"
#include "game/data/ConfigManager.h"
#include "game/data/TableCell.h"

namespace game {

// One problem found in a table text: the record (counted from 1 in text order; 0 for the text as a
// whole) and why.
struct TableDataError {
    int record = 0;
    std::string reason;
};

// A column as the content checker sees it.
struct TableColumnInfo {
    std::string name;
    std::string type;  // "string", "int", "float", "bool", "string-list" or the enumeration's name
};

// The shared machinery of the ten tables: the text, the lazily built index from row key to row, and
// the lookups. `Row` derives from ConfigTable<Row> and provides
//   static constexpr const char* kTableName;  // also its resource name
//   template <class V> void Columns(V& v);   // v("Name", member) for each column, in column order
// and, optionally, `void AfterRead()` run on each row once its columns are read.
//
// Record format: records are separated by "%-%", fields by "%^%", both split without dropping empty
// pieces, nothing trimmed. A UTF-8 byte-order mark before the first record is dropped. Field 0 is the
// row key, the next fields fill the columns in order; a record has exactly one field per column after
// the key. A record written with a separator after its last column ends in one more piece that holds
// only the line break before the next record (or nothing, when one more piece than columns is
// left): that piece is not a field. An empty last column is an empty piece without a line break. A data error (empty text, a
// record with another field count, an empty or duplicate key, trailing record separator) stops the
// parse at that record: the rows before it stay, the table counts as parsed, and the error is logged
// with table, record number and reason.
//
// Rows are shared, immutable objects: a row handed out stays valid after the table is re-parsed.
// Main thread only.
template <class Row>
class ConfigTable {
public:
    using RowPtr = std::shared_ptr<const Row>;
    using Index = std::unordered_map<std::string, RowPtr>;

    static constexpr std::string_view kRecordSeparator = "%-%";
    static constexpr std::string_view kFieldSeparator = "%^%";

    // Field 0 of the record.
    std::string key;

    // Stores the text and marks the table as not parsed.
    static void SetSerializeCsv(std::string csv) {
        State& s = S();
        s.csv = std::move(csv);
        s.initialized = false;
    }

    // Parses the text unless that was done since it was set. Fetches all table texts first
    // (ConfigManager::Initialize), so the first use of any table loads them.
    static void Serialize() {
        ConfigManager::Initialize();
        State& s = S();
        if (s.initialized) return;
        s.initialized = true;
        s.data.clear();
        s.order.clear();
        std::vector<TableDataError> errors;
        Parse(s.csv, &s.data, &s.order, nullptr, errors, true);
        for (const TableDataError& error : errors)
            engine::Log::Error(std::string(Row::kTableName) + ": record " + std::to_string(error.record) +
                               ": " + error.reason);
    }

    // The row whose key is the keys' text forms joined with ":", or null.
    template <class... Keys>
    static RowPtr Tem(const Keys&... keys) {
        static_assert(sizeof...(Keys) > 0, "Tem needs at least one key");
        Serialize();
        const State& s = S();
        auto it = s.data.find(JoinKeys(":", keys...));
        return it == s.data.end() ? nullptr : it->second;
    }

    // In table order, every row whose key followed by ":" starts with the prefix made of each key's
    // text form followed by ":"; all rows when no key is given.
    template <class... Keys>
    static std::vector<RowPtr> Lis(const Keys&... keys) {
        Serialize();
        const State& s = S();
        if constexpr (sizeof...(Keys) == 0) {
            return s.order;
        } else {
            const std::string prefix = JoinKeys(":", keys...) + ":";
            std::vector<RowPtr> out;
            for (const RowPtr& row : s.order)
                if ((row->key + ":").starts_with(prefix)) out.push_back(row);
            return out;
        }
    }

    // The whole key-to-row index.
    static const Index& Dic() {
        Serialize();
        return S().data;
    }

    static bool IsParsed() { return S().initialized; }

    static std::vector<TableColumnInfo> ColumnInfos() {
        Describer d;
        Row row;
        row.Columns(d);
        return d.columns;
    }
    static std::size_t ColumnCount() { return ColumnInfos().size(); }

    // Every problem of a table text, for the content checker: the data errors the parser stops at,
    // and also cells that do not read as their column type. Does not stop at the first problem. Rows
    // are read cell by cell only (a row's AfterRead, which may consult other tables, is not run).
    // With `rows`, the rows that parsed (of duplicates, the first) are appended with their record
    // numbers, in text order.
    static std::vector<TableDataError> Validate(std::string_view text,
                                                std::vector<std::pair<int, RowPtr>>* rows = nullptr) {
        std::vector<TableDataError> errors;
        Index data;
        std::vector<RowPtr> order;
        Parse(text, &data, &order, rows, errors, false);
        return errors;
    }

    // The text form of a key part: text as it is, numbers in invariant decimal, enumeration values
    // by name.
    template <class T>
    static std::string KeyText(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_enum_v<T>) {
            // A named value reads as its name, as the game's enumerations print.
            if constexpr (requires { EnumNamesOf(value); })
                for (const EnumName& n : EnumNamesOf(value))
                    if (n.value == static_cast<int>(value)) return std::string(n.name);
            return KeyText(static_cast<std::underlying_type_t<T>>(value));
        } else {
            static_assert(std::is_arithmetic_v<T>, "key parts are text or numbers");
            char buf[64];
            const auto r = std::to_chars(buf, buf + sizeof buf, value);
            return std::string(buf, r.ptr);
        }
    }

private:
    // The table of the current world: each world fetches and parses its own.
    struct State {
        explicit State(engine::World&) {}
        std::string csv;
        bool initialized = false;
        Index data;
        std::vector<RowPtr> order;
    };
    static State& S() { return engine::World::Current().Service<State>(); }

    template <class First, class... Rest>
    static std::string JoinKeys([[maybe_unused]] std::string_view sep, const First& first,
                                const Rest&... rest) {
        std::string out = KeyText(first);
        ((out += sep, out += KeyText(rest)), ...);
        return out;
    }

    struct Describer {
        std::vector<TableColumnInfo> columns;
        template <class T>
        void operator()(const char* name, T&) {
            columns.push_back({name, TypeName<T>()});
        }
    };

    template <class T>
    static std::string TypeName() {
        if constexpr (std::is_same_v<T, std::string>)
            return "string";
        else if constexpr (std::is_same_v<T, int>)
            return "int";
        else if constexpr (std::is_same_v<T, float>)
            return "float";
        else if constexpr (std::is_same_v<T, bool>)
            return "bool";
        else if constexpr (std::is_same_v<T, std::vector<std::string>>)
            return "string-list";
        else if constexpr (std::is_enum_v<T>)
            return std::string(EnumTypeName(T{}));
        else
            static_assert(sizeof(T) == 0, "unsupported column type");
    }

    // Reads the cells of one record into a row; with `errors`, notes cells that do not read.
    struct Reader {
        const std::vector<std::string_view>& fields;
        std::vector<TableDataError>* errors;
        int record;
        std::size_t next = 1;

        template <class T>
        void operator()(const char* name, T& member) {
            const std::string_view cell = fields[next++];
            if constexpr (std::is_same_v<T, std::string>) {
                member = std::string(cell);
            } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                member.clear();
                for (std::string_view piece : engine::SplitText(cell, ","))
                    if (!piece.empty()) member.emplace_back(piece);
            } else if constexpr (std::is_same_v<T, int>) {
                Read(name, "an int", TableCell::TryInt(cell), member, 0, cell);
            } else if constexpr (std::is_same_v<T, float>) {
                Read(name, "a float", TableCell::TryFloat(cell), member, 0.0f, cell);
            } else if constexpr (std::is_same_v<T, bool>) {
                Read(name, "a bool", TableCell::TryBool(cell), member, false, cell);
            } else if constexpr (std::is_enum_v<T>) {
                auto value = TableCell::TryEnum<T>(cell);
                member = value.value_or(static_cast<T>(-1));
                if (errors && (!value || !TableCell::IsDeclared(*value)))
                    errors->push_back({record, std::string("column ") + name + ": \"" + std::string(cell) +
                                                   "\" is not a value of its enumeration"});
            } else {
                static_assert(sizeof(T) == 0, "unsupported column type");
            }
        }

        template <class T>
        void Read(const char* name, const char* what, std::optional<T> value, T& member, T fallback,
                  std::string_view cell) {
            member = value.value_or(fallback);
            if (errors && !value)
                errors->push_back({record, std::string("column ") + name + ": \"" + std::string(cell) +
                                               "\" is not " + what});
        }
    };

    // The game's parse (`stopAtFirst`) stops at the first data error and ignores unreadable cells; the
    // checker's goes on and notes them.
    static void Parse(std::string_view text, Index* data, std::vector<RowPtr>* order,
                      std::vector<std::pair<int, RowPtr>>* numbered, std::vector<TableDataError>& errors,
                      bool stopAtFirst) {
        static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
        if (text.empty()) {
            errors.push_back({0, "empty table text"});
            return;
        }
        const std::size_t columns = ColumnCount();
        const std::vector<std::string_view> records = engine::SplitText(text, kRecordSeparator);
        for (std::size_t r = 0; r < records.size(); ++r) {
            const int number = static_cast<int>(r + 1);
            if (r + 1 == records.size() && records[r].empty() && records.size() > 1) {
                errors.push_back({number, "the text ends with a record separator"});
                return;
            }
            std::vector<std::string_view> fields = engine::SplitText(records[r], kFieldSeparator);
            if (fields.size() > 1 && fields.back().find_first_not_of(" \t\r\n") == std::string_view::npos &&
                (fields.back().find('\n') != std::string_view::npos || fields.size() == columns + 2))
                fields.pop_back();
            if (fields.size() != columns + 1) {
                errors.push_back({number, std::to_string(fields.size()) + " fields, expected " +
                                              std::to_string(columns + 1)});
                if (stopAtFirst) return;
                continue;
            }
            const std::string key(fields[0]);
            if (key.empty()) {
                errors.push_back({number, "empty key"});
                if (stopAtFirst) return;
                continue;
            }
            if (data->contains(key)) {
                errors.push_back({number, "duplicate key \"" + key + "\""});
                if (stopAtFirst) return;
                continue;
            }
            auto row = std::make_shared<Row>();
            row->key = key;
            Reader reader{fields, stopAtFirst ? nullptr : &errors, number};
            row->Columns(reader);
            if constexpr (requires(Row & x) { x.AfterRead(); })
                if (stopAtFirst) row->AfterRead();
            RowPtr shared = std::move(row);
            data->emplace(key, shared);
            if (numbered) numbered->emplace_back(number, shared);
            order->push_back(std::move(shared));
        }
    }
};

}  // namespace game
