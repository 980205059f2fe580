// The program's own owning lists: ZevList (singly linked, new elements at the head)
// and CList (doubly linked, new elements at the tail).
#pragma once
#include <cstddef>
#include <utility>

// Forward iterator over the nodes of either list (each node has `value` and `next`).
template <typename Node, typename T>
class ListIterator {
public:
    explicit ListIterator(Node* n) : node_(n) {}
    T& operator*() const { return node_->value; }
    T* operator->() const { return &node_->value; }
    ListIterator& operator++() {
        node_ = node_->next;
        return *this;
    }
    bool operator!=(const ListIterator& o) const { return node_ != o.node_; }

private:
    Node* node_;
};

// Singly linked list that owns its values. New elements go in at the head, so a
// walk from the head visits them newest first.
template <typename T>
class ZevList {
public:
    struct Node {
        T value;
        Node* next;
    };

    ZevList() = default;
    ZevList(const ZevList&) = delete;
    ZevList& operator=(const ZevList&) = delete;
    virtual ~ZevList() { clear(); }

    // Inserts a value at the head and returns a reference to the stored copy.
    template <typename... Args>
    T& pushFront(Args&&... args) {
        head_ = new Node{T(std::forward<Args>(args)...), head_};
        ++count_;
        return head_->value;
    }
    // Frees every node.
    void clear() {
        while (head_) {
            Node* next = head_->next;
            delete head_;
            head_ = next;
        }
        count_ = 0;
        cursor_ = previous_ = nullptr;
    }
    // Unlinks and frees the first node holding `value` (compared with ==); false when absent.
    bool remove(const T& value) {
        Node* prev = nullptr;
        for (Node* n = head_; n; prev = n, n = n->next) {
            if (n->value == value) {
                (prev ? prev->next : head_) = n->next;
                delete n;
                --count_;
                cursor_ = previous_ = nullptr;
                return true;
            }
        }
        return false;
    }
    // The value `index` steps from the head, or null.
    T* at(size_t index) {
        Node* n = head_;
        for (; n && index; --index) n = n->next;
        return n ? &n->value : nullptr;
    }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Node* head() const { return head_; }

    // Iteration cursor: first() then next() until null.
    T* first() {
        previous_ = nullptr;
        cursor_ = head_;
        return cursor_ ? &cursor_->value : nullptr;
    }
    T* next() {
        if (!cursor_) return nullptr;
        previous_ = cursor_;
        cursor_ = cursor_->next;
        return cursor_ ? &cursor_->value : nullptr;
    }

    using Iterator = ListIterator<Node, T>;
    Iterator begin() const { return Iterator(head_); }
    Iterator end() const { return Iterator(nullptr); }

private:
    Node* head_ = nullptr;
    Node* cursor_ = nullptr;
    Node* previous_ = nullptr;
    size_t count_ = 0;
};

// Doubly linked list that owns its values, appended at the tail.
template <typename T>
class CList {
public:
    struct Node {
        T value;
        Node* previous;
        Node* next;
    };

    CList() = default;
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    virtual ~CList() { clear(); }

    template <typename... Args>
    T& pushBack(Args&&... args) {
        Node* n = new Node{T(std::forward<Args>(args)...), tail_, nullptr};
        (tail_ ? tail_->next : head_) = n;
        tail_ = n;
        ++count_;
        return n->value;
    }
    void clear() {
        while (head_) {
            Node* next = head_->next;
            delete head_;
            head_ = next;
        }
        tail_ = cursor_ = nullptr;
        count_ = 0;
    }
    // Exchanges the contents of two lists (no element is copied).
    void swap(CList& other) {
        std::swap(head_, other.head_);
        std::swap(tail_, other.tail_);
        std::swap(cursor_, other.cursor_);
        std::swap(count_, other.count_);
    }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Node* head() const { return head_; }
    Node* tail() const { return tail_; }
    T* last() const { return tail_ ? &tail_->value : nullptr; }

    using Iterator = ListIterator<Node, T>;
    Iterator begin() const { return Iterator(head_); }
    Iterator end() const { return Iterator(nullptr); }

private:
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    Node* cursor_ = nullptr;
    size_t count_ = 0;
};
