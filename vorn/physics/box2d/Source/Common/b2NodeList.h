#ifndef VORN_PHYSICS_B2NODELIST_H
#define VORN_PHYSICS_B2NODELIST_H

namespace vorn {
namespace physics {

// A body keeps its joints and its touching contacts in doubly linked lists of
// nodes (prev, next). These put a node at the head of such a list and take it
// out again, leaving its links cleared.
template <class Node>
void b2PushNode(Node*& head, Node* node)
{
    node->prev = nullptr;
    node->next = head;
    if (head)
        head->prev = node;
    head = node;
}

template <class Node>
void b2RemoveNode(Node*& head, Node* node)
{
    if (node->prev)
        node->prev->next = node->next;
    if (node->next)
        node->next->prev = node->prev;
    if (node == head)
        head = node->next;
    node->prev = nullptr;
    node->next = nullptr;
}

} // namespace physics
} // namespace vorn

#endif
