#pragma once

// The objects a program's benchmarks share (most often its company, made once because filling it
// takes long): made at the first use, dropped by reset(), which the program's main calls before
// the application goes (runBenchmarks' drop, or runBenchmarksOn).

#include <functional>
#include <memory>
#include <utility>

// The object a program's benchmarks share (most often its company): made at the first call, dropped
// by reset(), which the program's main calls before the application goes.
template <class T> class LazyFixture {
public:
    LazyFixture() : make_([] { return std::make_unique<T>(); }) { }
    explicit LazyFixture(std::function<std::unique_ptr<T>()> make) : make_(std::move(make)) { }

    T& operator()()
    {
        if (!object_)
            object_ = make_();
        return *object_;
    }
    void reset() { object_.reset(); }

private:
    std::function<std::unique_ptr<T>()> make_;
    std::unique_ptr<T> object_;
};

// The object of one size (most often a company of N rows) a program's benchmarks share, one at a
// time: the first call with a size makes it, the one of another size dropped first; reset() drops
// it, which the program's main calls before the application goes.
template <class T> class SizedFixture {
public:
    SizedFixture() : make_([](int size) { return std::make_unique<T>(size); }) { }
    explicit SizedFixture(std::function<std::unique_ptr<T>(int)> make) : make_(std::move(make)) { }

    T& operator()(int size)
    {
        if (!object_ || size != size_) {
            object_.reset();
            object_ = make_(size);
            size_ = size;
        }
        return *object_;
    }
    void reset() { object_.reset(); }

private:
    std::function<std::unique_ptr<T>(int)> make_;
    std::unique_ptr<T> object_;
    int size_ = 0;
};
