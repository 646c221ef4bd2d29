/*
 * Keeps a count of shown links beside a list of links already made, and growing or shrinking
 * mostly moves the count and toggles objects. The base is not in the list: count 1 means the base
 * alone, and count n from 2 up ends at _stack[n - 2]. Links are appended at the tail and wired
 * both ways, so each one follows the one before it.
 */
#include "ozk_utils/stack.h"

#include <stdexcept>

#include "engine/input/input_state.h"

namespace Ozk::Utils {

void Stack::Start() { AddStackees(initFill); }

void Stack::Update() {
  if (engine::Input::GetKeyUp(engine::KeyCode::Space))
    for (int i = 0; i < kDebugKeyAmount; ++i) PlusPlus();
}

void Stack::PlusPlus() {
  ++_count;
  const int c = _count;
  if (c < 2) {
    _base->gameObject().SetActive(true);
  } else if (c - static_cast<int>(_stack.size()) >= 2) {
    // With 51 links made, count 52 shows the last one, index 50; count 53 gives 53 - 51 = 2, so a
    // new link is needed.
    AddStackee();
  } else {
    // A link shown again is put in place at once instead of gliding in from where it was hidden.
    Stackee& link = *_stack[static_cast<size_t>(c - 2)];
    link.gameObject().SetActive(true);
    link.Snap();
  }
  if (_canTriggerEvent) {
    StartCoroutine(RestForEvent());
    OnPlusPlus.Invoke();
  }
}

void Stack::PlusPlus(int amount) {
  for (int i = 0; i < amount; ++i) PlusPlus();
}

void Stack::MinusMinus() {
  if (_count < 1) return;
  Stackee& last = _count == 1 ? *_base : *_stack[static_cast<size_t>(_count - 2)];
  last.gameObject().SetActive(false);
  --_count;
}

bool Stack::CanUnload() const { return _count > 0; }

engine::Routine Stack::RestForEvent() {
  _canTriggerEvent = false;
  co_await engine::WaitForSeconds(_eventRest);
  _canTriggerEvent = true;
}

Stackee& Stack::GetLastStackee() { return _stack.empty() ? *_base : *_stack.back(); }

Stackee& Stack::AddStackee() {
  engine::GameObject& made = engine::Instantiate(*_stackePrefab);
  // The tail has to be read before the new link joins _stack, or the link would become its own
  // parent.
  Stackee& last = GetLastStackee();
  made.transform().SetPosition(last.NextPosition());
  made.transform().SetParent(&transform(), true);
  Stackee* link = made.GetComponent<Stackee>();
  if (!link) throw std::runtime_error("Stack: the link template \"" + _stackePrefab->Name() + "\" has no Stackee");
  _stack.emplace_back(link);
  last.RegisterNext(link);
  link->RegisterParent(&last);
  return *link;
}

void Stack::AddStackees(int i) {
  if (i < 0) return;
  for (int n = 0; n <= i; ++n) AddStackee();
  for (auto& link : _stack) link->gameObject().SetActive(false);
  _base->gameObject().SetActive(false);
}

}  // namespace Ozk::Utils
