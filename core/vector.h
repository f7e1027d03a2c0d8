#ifndef ORVEL_CORE_VECTOR_H
#define ORVEL_CORE_VECTOR_H

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace VirelBase {

// A growable array: element count, buffer, capacity, with room for inlineCapacity elements
// inside the object itself. Full arrays grow to the largest of 16, capacity + capacity / 4 + 1
// and the size needed. Appending an element of the array itself is safe. A growth whose byte size
// would not fit in size_t is refused: the array stays as it was and the append answers false.
template <class T, std::size_t inlineCapacity = 0> class Vector {
public:
    Vector() = default;
    Vector(const Vector& other)
    {
        reserve(other.m_size);
        for (std::size_t i = 0; i < other.m_size; ++i)
            new (m_buffer + i) T(other.m_buffer[i]);
        m_size = other.m_size;
    }
    Vector& operator=(const Vector& other)
    {
        if (this != &other) {
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    ~Vector()
    {
        clear();
        if (m_buffer != inlineBuffer())
            ::operator delete(static_cast<void*>(m_buffer));
    }

    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    bool isEmpty() const { return !m_size; }
    T* data() { return m_buffer; }
    const T* data() const { return m_buffer; }
    T& operator[](std::size_t i) { return m_buffer[i]; }
    const T& operator[](std::size_t i) const { return m_buffer[i]; }
    T& at(std::size_t i) { return m_buffer[i]; }
    const T& at(std::size_t i) const { return m_buffer[i]; }
    T& last() { return m_buffer[m_size - 1]; }
    const T& last() const { return m_buffer[m_size - 1]; }
    T* begin() { return m_buffer; }
    T* end() { return m_buffer + m_size; }
    const T* begin() const { return m_buffer; }
    const T* end() const { return m_buffer + m_size; }

    static constexpr std::size_t maxCount() { return std::size_t(-1) / sizeof(T); }

    // False, changing nothing, when the buffer's byte size would overflow.
    bool reserve(std::size_t needed)
    {
        if (needed <= m_capacity)
            return true;
        if (needed > maxCount())
            return false;
        T* buffer = static_cast<T*>(::operator new(needed * sizeof(T)));
        for (std::size_t i = 0; i < m_size; ++i) {
            new (buffer + i) T(std::move(m_buffer[i]));
            m_buffer[i].~T();
        }
        if (m_buffer != inlineBuffer())
            ::operator delete(static_cast<void*>(m_buffer));
        m_buffer = buffer;
        m_capacity = needed;
        return true;
    }

    // False when the array could not grow; it then holds what it held.
    bool append(const T& value)
    {
        if (m_size == m_capacity) {
            const T* begin = m_buffer;
            const bool inside = &value >= begin && &value < begin + m_size;
            const std::size_t index = inside ? std::size_t(&value - begin) : 0;
            if (!grow(m_size + 1))
                return false;
            const T& source = inside ? m_buffer[index] : value;
            new (m_buffer + m_size) T(source);
        } else {
            new (m_buffer + m_size) T(value);
        }
        ++m_size;
        return true;
    }

    void insert(std::size_t position, const T& value)
    {
        if (position >= m_size) {
            append(value);
            return;
        }
        T copy(value);
        append(std::move(m_buffer[m_size - 1]));
        for (std::size_t i = m_size - 2; i > position; --i)
            m_buffer[i] = std::move(m_buffer[i - 1]);
        m_buffer[position] = std::move(copy);
    }

    void remove(std::size_t position)
    {
        if (position >= m_size)
            return;
        for (std::size_t i = position; i + 1 < m_size; ++i)
            m_buffer[i] = std::move(m_buffer[i + 1]);
        removeLast();
    }

    void removeLast()
    {
        if (!m_size)
            return;
        --m_size;
        m_buffer[m_size].~T();
    }

    void clear()
    {
        for (std::size_t i = 0; i < m_size; ++i)
            m_buffer[i].~T();
        m_size = 0;
    }

    void swap(Vector& other)
    {
        if (m_buffer != inlineBuffer() && other.m_buffer != other.inlineBuffer()) {
            std::swap(m_buffer, other.m_buffer);
            std::swap(m_size, other.m_size);
            std::swap(m_capacity, other.m_capacity);
            return;
        }
        Vector tmp;
        tmp.moveFrom(*this);
        moveFrom(other);
        other.moveFrom(tmp);
    }

private:
    T* inlineBuffer() { return inlineCapacity ? reinterpret_cast<T*>(m_inline) : nullptr; }
    // The growth step is capped at what the element size allows, so that only a needed count
    // beyond it is refused.
    bool grow(std::size_t needed)
    {
        if (needed > maxCount())
            return false;
        std::size_t step = m_capacity + m_capacity / 4 + 1;
        if (step < m_capacity || step > maxCount())
            step = maxCount();
        return reserve(std::min(std::max({std::size_t(16), step, needed}), maxCount()));
    }
    // Leaves other empty (with its inline buffer).
    void moveFrom(Vector& other)
    {
        clear();
        if (other.m_buffer != other.inlineBuffer()) {
            if (m_buffer != inlineBuffer())
                ::operator delete(static_cast<void*>(m_buffer));
            m_buffer = other.m_buffer;
            m_capacity = other.m_capacity;
            m_size = other.m_size;
            other.m_buffer = other.inlineBuffer();
            other.m_capacity = inlineCapacity;
            other.m_size = 0;
            return;
        }
        reserve(other.m_size);
        for (std::size_t i = 0; i < other.m_size; ++i)
            new (m_buffer + i) T(std::move(other.m_buffer[i]));
        m_size = other.m_size;
        other.clear();
    }

    std::size_t m_size = 0;
    T* m_buffer = inlineBuffer();
    std::size_t m_capacity = inlineCapacity;
    alignas(T) unsigned char m_inline[inlineCapacity ? inlineCapacity * sizeof(T) : 1];
};

} // namespace VirelBase

#endif
