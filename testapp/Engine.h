// SPDX-License-Identifier: MIT
// The little element-and-link engine RondexTest is built from. An element
// owns event points (things it announces) and input points (things it can be
// told); a link ties one event to one input and carries a single data value.
// A data point lets an element ask another for a value when it needs it
// instead of being pushed one.
#pragma once

#include <FL/Fl_Widget.H>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace rondex::testapp {

// The one value a link carries: nothing, a whole number, a real number, a
// text, or a control (for data points that hand out a parent).
using TData = std::variant<std::monostate, std::int64_t, double, std::string, Fl_Widget*>;

class TInput {
public:
    explicit TInput(std::function<void(const TData&)> Handler) : FHandler(std::move(Handler)) {}
    void Call(const TData& Data) const {
        if (FHandler) FHandler(Data);
    }

private:
    std::function<void(const TData&)> FHandler;
};

class TEvent {
public:
    // Every linked input hears the event in the order it was linked.
    void Link(const TInput& Target) { FTargets.push_back(&Target); }
    void Fire(const TData& Data = {}) const {
        // A copy: an input may link or unlink while being called.
        const auto targets = FTargets;
        for (const TInput* t : targets) t->Call(Data);
    }
    bool Linked() const { return !FTargets.empty(); }

private:
    std::vector<const TInput*> FTargets;
};

// A value one element hands out on request.
class TDataOutput {
public:
    explicit TDataOutput(std::function<TData()> Source) : FSource(std::move(Source)) {}
    TData Read() const { return FSource ? FSource() : TData{}; }

private:
    std::function<TData()> FSource;
};

// Where an element asks for a value; empty data while nothing is linked.
class TDataInput {
public:
    void Link(const TDataOutput& Source) { FSource = &Source; }
    TData Read() const { return FSource ? FSource->Read() : TData{}; }

private:
    const TDataOutput* FSource = nullptr;
};

inline void Link(TEvent& From, const TInput& To) { From.Link(To); }
inline void Link(TDataInput& Reader, const TDataOutput& Source) { Reader.Link(Source); }

class TElement {
public:
    explicit TElement(std::string Name) : FName(std::move(Name)) {}
    virtual ~TElement() = default;
    TElement(const TElement&) = delete;
    TElement& operator=(const TElement&) = delete;

    const std::string& Name() const { return FName; }
    // Called once the whole scheme exists and the message loop is about to
    // run; elements that act on their own (the timer) begin here.
    virtual void Start() {}

private:
    std::string FName;
};

// Elements kept in the order they were made and freed in the reverse order,
// whatever order their own members would suggest.
class TElementList {
public:
    TElementList() = default;
    TElementList(const TElementList&) = delete;
    TElementList& operator=(const TElementList&) = delete;
    ~TElementList() { Clear(); }

    template <class T, class... A> T& Make(A&&... Args) {
        auto e = std::make_unique<T>(std::forward<A>(Args)...);
        T& ref = *e;
        FElements.push_back(std::move(e));
        return ref;
    }
    void Clear() {
        while (!FElements.empty()) FElements.pop_back();
    }
    std::size_t Count() const { return FElements.size(); }
    TElement& Item(std::size_t i) const { return *FElements[i]; }

private:
    std::vector<std::unique_ptr<TElement>> FElements;
};

// The position input's conversion: a whole number as it is, a real number
// rounded half to even, text read as a number, anything else 0. Values
// beyond 32 bits saturate, and NaN counts as 0, so no input can trap.
std::int32_t ToInteger(const TData& Data);

} // namespace rondex::testapp
