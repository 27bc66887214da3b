/*
 * Builds the CLAP event lists that a test host hands to a plug-in. A helper makes parameter-value
 * events. The input list stays sorted by time and is exposed through the C size and get callbacks.
 * The output list copies every event the plug-in pushes as raw bytes. Each list exposes a C
 * interface struct whose ctx points back at its object, so the object must stay in place while the
 * plug-in holds the list pointer.
 */
#pragma once

#include <clap/events.h>

#include <algorithm>
#include <cstring>
#include <vector>

// Event lists as a host hands them to process() and params.flush().
namespace ClapTest
{
// Makes a core-space value event for parameter id at a sample offset. The -1 fields are CLAP
// wildcards, so the value applies to every note, port, channel and key. The cookie is null, so the
// plug-in has to find the parameter by its id.
inline clap_event_param_value_t parameterValue (clap_id id, double value, uint32_t time = 0)
{
    clap_event_param_value_t event {};
    event.header.size = sizeof (event);
    event.header.time = time;
    event.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
    event.header.type = CLAP_EVENT_PARAM_VALUE;
    event.param_id = id;
    event.cookie = nullptr;
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    return event;
}

class InputEvents
{
public:
    InputEvents() = default;
    // Sorting after every change keeps the list ordered by time, which CLAP requires of input
    // events.
    InputEvents (std::initializer_list<clap_event_param_value_t> values) : events (values) { sort(); }

    void add (const clap_event_param_value_t& event)
    {
        events.push_back (event);
        sort();
    }
    bool empty() const { return events.empty(); }

    const clap_input_events_t* list() const { return &interface; }

private:
    // Stable, so events at the same time keep the order they were added in.
    void sort()
    {
        std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b) { return a.header.time < b.header.time; });
    }

    // These static callbacks recover the object from ctx. get returns null for an index past the
    // end instead of reading out of range.
    static uint32_t size (const clap_input_events_t* list) { return (uint32_t) static_cast<const InputEvents*> (list->ctx)->events.size(); }
    static const clap_event_header_t* get (const clap_input_events_t* list, uint32_t index)
    {
        const auto& all = static_cast<const InputEvents*> (list->ctx)->events;
        return index < all.size() ? &all[index].header : nullptr;
    }

    std::vector<clap_event_param_value_t> events;
    // Initialised after events, in declaration order, with ctx set to this object.
    clap_input_events_t interface {
        this, size, get
    };
};

// Keeps every event the plug-in pushes, as raw bytes.
class OutputEvents
{
public:
    OutputEvents() = default;
    OutputEvents (const OutputEvents&) = delete;

    const clap_output_events_t* list() const { return &interface; }

    // Keeps only core-space value events. They are copied out with memcpy because the stored bytes
    // have no alignment guarantee.
    std::vector<clap_event_param_value_t> parameterValues() const
    {
        std::vector<clap_event_param_value_t> values;
        for (const auto& bytes : events)
        {
            clap_event_header_t header;
            // tryPush refuses anything shorter than a header, so reading a header from any stored
            // event stays in bounds.
            std::memcpy (&header, bytes.data(), sizeof (header));
            if (header.space_id == CLAP_CORE_EVENT_SPACE_ID && header.type == CLAP_EVENT_PARAM_VALUE
                && bytes.size() >= sizeof (clap_event_param_value_t))
            {
                clap_event_param_value_t value;
                std::memcpy (&value, bytes.data(), sizeof (value));
                values.push_back (value);
            }
        }
        return values;
    }
    size_t size() const { return events.size(); }

    // Each event's type and parameter, in order, for the value and gesture events.
    std::vector<std::pair<uint16_t, clap_id>> parameterEvents() const
    {
        std::vector<std::pair<uint16_t, clap_id>> found;
        for (const auto& bytes : events)
        {
            clap_event_header_t header;
            std::memcpy (&header, bytes.data(), sizeof (header));
            if (header.space_id != CLAP_CORE_EVENT_SPACE_ID)
                continue;
            if (header.type == CLAP_EVENT_PARAM_VALUE && bytes.size() >= sizeof (clap_event_param_value_t))
                found.emplace_back (header.type, reinterpret_cast<const clap_event_param_value_t*> (bytes.data())->param_id);
            else if ((header.type == CLAP_EVENT_PARAM_GESTURE_BEGIN || header.type == CLAP_EVENT_PARAM_GESTURE_END)
                     && bytes.size() >= sizeof (clap_event_param_gesture_t))
                found.emplace_back (header.type, reinterpret_cast<const clap_event_param_gesture_t*> (bytes.data())->param_id);
        }
        return found;
    }

private:
    // Rejects a null event or one whose size is below a header. Otherwise it copies exactly size
    // bytes, so events of any type keep the bytes the plug-in sent.
    static bool tryPush (const clap_output_events_t* list, const clap_event_header_t* event)
    {
        if (event == nullptr || event->size < sizeof (clap_event_header_t))
            return false;
        const auto* bytes = reinterpret_cast<const unsigned char*> (event);
        static_cast<OutputEvents*> (list->ctx)->events.emplace_back (bytes, bytes + event->size);
        return true;
    }

    std::vector<std::vector<unsigned char>> events;
    clap_output_events_t interface {
        this, tryPush
    };
};
} // namespace ClapTest
