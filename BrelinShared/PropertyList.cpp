/*
 * Converts between `PropertyList` values and the node trees of libplist, which does the parsing
 * and printing of the XML and binary forms. Reading checks the size and shape of the bytes, lets
 * the library build a tree, and has `Reader` copy it into values before the tree is freed. Writing
 * goes the other way: `NodeBuilder` makes a tree, the library prints it, and `take` copies the
 * text out. `readDictionaryInPart` cuts an XML dictionary down to the entries that fit the limits
 * and sends the rest through the same reader.
 */
#include "BrelinShared/PropertyList.h"

#include "BrelinShared/PropertyListShape.h"

#include "BrelinEngine/Unicode.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace brelin {
namespace {

// Freeing a node frees everything below it, so a `Node` may own a root or a node not yet attached,
// but not one that already belongs to a tree.
struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, PlistFree>;

// Walks a library tree recursively. Errors are kept in `error` rather than returned: after a
// failure the values handed back are mere placeholders, so the caller has to look at `error`
// before using the result.
struct Reader {
    std::optional<PropertyListError> error;

    PropertyList fail(PropertyListError e) {
        // The first error is kept, so the reported reason is the one that stopped the walk.
        if (!error)
            error = e;
        return PropertyList{};
    }

    // The bytes were measured before the library read them; this only keeps the walk's own stack
    // bounded should the library ever nest deeper than the bytes said.
    PropertyList value(plist_t node, std::size_t depth) {
        if (depth > PropertyListShape::maximumDepth)
            return fail(PropertyListError::tooDeep);
        switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return PropertyList(b != 0);
        }
        case PLIST_UINT: {
            std::uint64_t u = 0;
            plist_get_uint_val(node, &u);
            return PropertyList(static_cast<std::int64_t>(u));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return PropertyList(d);
        }
        case PLIST_STRING: {
            std::uint64_t length = 0;
            // The pointer leads into the node, which still owns the text, so it is copied and not
            // freed.
            const char* text = plist_get_string_ptr(node, &length);
            // The writer ends a string at its first NUL, so the reader does too: what is read is
            // what would be written back.
            std::string string(text ? text : "", text ? ::strnlen(text, length) : 0);
            if (!unicode::isValidUtf8(string))
                return fail(PropertyListError::malformed);
            return PropertyList(std::move(string));
        }
        case PLIST_DATA: {
            std::uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            auto begin = reinterpret_cast<const std::uint8_t*>(bytes);
            return PropertyList(bytes ? PropertyList::Data(begin, begin + length) : PropertyList::Data{});
        }
        case PLIST_DATE: {
            // Whole seconds, as the XML form carries them: the library gives the part below a second
            // without its sign for dates before the reference date, so a date read with it would
            // move at every write.
            std::int32_t seconds = 0, microseconds = 0;
            plist_get_date_val(node, &seconds, &microseconds);
            return PropertyList(PropertyList::Date{static_cast<double>(seconds)});
        }
        case PLIST_ARRAY:
            return array(node, depth);
        case PLIST_DICT:
            return dictionary(node, depth);
        // Kinds with no counterpart in `PropertyList`, such as the UIDs of binary lists, refuse
        // the whole list instead of being dropped silently.
        default:
            return fail(PropertyListError::unsupportedKind);
        }
    }

    PropertyList array(plist_t node, std::size_t depth) {
        PropertyList::Array items;
        std::uint32_t count = plist_array_get_size(node);
        items.reserve(count);
        // Stops at the first error. The array is then incomplete, which does no harm because
        // `read` discards the result.
        for (std::uint32_t i = 0; i < count && !error; ++i)
            items.push_back(value(plist_array_get_item(node, i), depth + 1));
        return PropertyList(std::move(items));
    }

    PropertyList dictionary(plist_t node, std::size_t depth) {
        PropertyList::Dictionary entries;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        // The library allocates the iterator and a copy of each key, and both are freed here; the
        // items stay owned by the tree. A null item marks the end. Failures leave by `break`, not
        // `return`, so that the iterator is still freed below.
        while (iter && !error) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iter, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            std::string name = key ? key : "";
            std::free(key);
            if (!unicode::isValidUtf8(name)) {
                fail(PropertyListError::malformed);
                break;
            }
            entries.insert_or_assign(std::move(name), value(item, depth + 1));
        }
        std::free(iter);
        return PropertyList(std::move(entries));
    }
};

// Declared ahead because `NodeBuilder` calls it for the items of arrays and dictionaries, and it
// calls `NodeBuilder` in turn.
Node node(const PropertyList& list);

struct NodeBuilder {
    Node operator()(bool b) const { return Node(plist_new_bool(b ? 1 : 0)); }
    Node operator()(std::int64_t i) const { return Node(plist_new_uint(static_cast<std::uint64_t>(i))); }
    Node operator()(double d) const { return Node(plist_new_real(d)); }
    Node operator()(const std::string& s) const { return Node(plist_new_string(s.c_str())); }
    Node operator()(const PropertyList::Data& d) const {
        return Node(plist_new_data(reinterpret_cast<const char*>(d.data()), d.size()));
    }
    Node operator()(const PropertyList::Date& d) const {
        // Rounding down keeps the fraction positive for dates before the reference date: -1.5
        // becomes -2 seconds and 500000 microseconds.
        double whole = std::floor(d.secondsSinceReferenceDate);
        // Clamped before the cast, as converting a double outside the range of the integer type is
        // undefined.
        auto seconds = static_cast<std::int32_t>(std::clamp<double>(
            whole, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        auto micro = static_cast<std::int32_t>(std::lround((d.secondsSinceReferenceDate - whole) * 1e6));
        // Rounding can reach a full second: a fraction of 0.9999999 gives 1000000, which is capped
        // at 999999.
        return Node(plist_new_date(seconds, std::min(micro, 999999)));
    }
    Node operator()(const PropertyList::Array& a) const {
        // `release` hands each child to the container, which frees it from then on; keeping it in
        // the `Node` as well would free it twice.
        Node result(plist_new_array());
        for (const auto& item : a)
            plist_array_append_item(result.get(), node(item).release());
        return result;
    }
    Node operator()(const PropertyList::Dictionary& entries) const {
        Node result(plist_new_dict());
        for (const auto& [key, item] : entries)
            plist_dict_set_item(result.get(), key.c_str(), node(item).release());
        return result;
    }
};

Node node(const PropertyList& list) {
    return std::visit(NodeBuilder{}, list.value());
}

// Copies a buffer the library allocated and gives it back. `release` has to be the function that
// matches the call which made the buffer; a null buffer gives empty data.
PropertyList::Data take(char* bytes, std::uint32_t length, void (*release)(char*)) {
    auto begin = reinterpret_cast<const std::uint8_t*>(bytes);
    PropertyList::Data result(begin, begin + (bytes ? length : 0));
    if (bytes)
        release(bytes);
    return result;
}

} // namespace

namespace {

// NaN counts as equal to NaN, otherwise a list holding one would differ even from its own copy.
bool sameReal(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

bool PropertyList::Date::operator==(const Date& other) const {
    return sameReal(secondsSinceReferenceDate, other.secondsSinceReferenceDate);
}

bool PropertyList::operator==(const PropertyList& other) const {
    // Two reals are compared here because the variant would use plain `==`. Items of arrays and
    // dictionaries come back through this operator, so the NaN rule holds at every level.
    if (const double* mine = real(); mine != nullptr && other.real() != nullptr)
        return sameReal(*mine, *other.real());
    return value_ == other.value_;
}

std::string_view PropertyList::kindName() const {
    // Indexed by the variant's alternative, so the names have to stay in the order in which the
    // alternatives are declared.
    static constexpr std::string_view names[] = {"boolean", "integer", "real",  "string",
                                                 "data",    "date",    "array", "dictionary"};
    return names[value_.index()];
}

std::expected<PropertyList, PropertyListError> PropertyList::read(std::span<const std::uint8_t> bytes) {
    // Comes first because the library takes the length as 32 bits, and the cast below would cut
    // off a larger one.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return std::unexpected(PropertyListError::tooLarge);
    if (bytes.empty())
        return std::unexpected(PropertyListError::malformed);
    if (auto refused = PropertyListShape::check(bytes))
        return std::unexpected(*refused);
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()),
                      &root);
    // Takes ownership before the null test, so the tree is freed on each way out.
    Node owner(root);
    if (!root)
        return std::unexpected(PropertyListError::malformed);
    Reader reader;
    PropertyList result = reader.value(root, 0);
    if (reader.error)
        return std::unexpected(*reader.error);
    return result;
}

std::expected<PropertyList, PropertyListError> PropertyList::read(std::string_view bytes) {
    return read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::expected<PropertyList::PartialDictionary, PropertyListError>
PropertyList::readDictionaryInPart(std::string_view bytes) {
    std::optional<PropertyListShape::XmlDictionary> layout = PropertyListShape::xmlDictionary(bytes);
    if (!layout)
        return std::unexpected(PropertyListError::malformed);
    PartialDictionary result;
    // Rebuilds a smaller document: the text before the entries, the entries that fit, then the
    // text after them.
    std::string kept(bytes.substr(0, layout->begin));
    std::size_t values = 2; // <plist> and <dict>
    for (const PropertyListShape::XmlEntry& entry : layout->entries) {
        // The count runs over what has been kept: it starts at 2, and an entry of 3 values brings
        // it to 5. An entry that would pass the limit is left out and adds nothing, so a smaller
        // one after it may still fit.
        if (values + entry.values <= PropertyListShape::maximumValues &&
            entry.depth < PropertyListShape::maximumDepth) {
            kept += bytes.substr(entry.begin, entry.end - entry.begin);
            values += entry.values;
        } else {
            result.leftOut.emplace_back(entry.key);
        }
    }
    kept += bytes.substr(layout->end);
    // The shortened text passes through the full `read`, so a malformed entry among those kept
    // still fails the whole call.
    auto list = read(kept);
    if (!list)
        return std::unexpected(list.error());
    if (!list->dictionary())
        return std::unexpected(PropertyListError::malformed);
    result.entries = std::move(*list->dictionary());
    return result;
}

PropertyList::Data PropertyList::xml() const {
    char* bytes = nullptr;
    std::uint32_t length = 0;
    // The temporary tree lives until the end of this statement, long enough for the library to
    // print it. `bytes` starts as null, so if nothing is produced the result is empty.
    plist_to_xml(node(*this).get(), &bytes, &length);
    return take(bytes, length, plist_to_xml_free);
}

PropertyList::Data PropertyList::binary() const {
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(node(*this).get(), &bytes, &length);
    return take(bytes, length, plist_to_bin_free);
}

} // namespace brelin
