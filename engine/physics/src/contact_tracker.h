// ContactTracker: contacts and trigger overlaps found by walking Bullet's manifolds once per step.
// A pair is keyed by the two colliders' instance ids (not pointers, so order and reuse cannot break
// determinism) and compared with the previous step's pairs for enter/stay/exit. Gathering and
// delivering are apart: Diff runs in the physics step, after the scan, and leaves the step's events
// in a plain list with every record already filled; Deliver runs in the frame's Contacts phase and
// calls the hooks from that list in key order. So no hook ever runs while the tracker is reading
// Bullet or its own lists, and a hook that changes bodies, removes colliders or destroys objects
// changes only what the next step gathers. Only pairs that someone hears are tracked, and
// only a side that hears is filled (contact_listeners.h), at a stay only if one of its listeners hooks
// stays: a side that starts listening while its pair touches gets an enter, one that stops gets
// nothing more. With a listener on every body there
// are thousands of heard pairs a step, each reading records, points, bodies and listeners spread
// over memory: the scan reads a dense table instead of the scene's objects, the sort moves small
// keys, and the diff and the delivery read each chunk's data ahead in a loop without calls, so that
// the cache misses overlap instead of queueing. Internal to engine/physics.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collision.h"
#include "contact_listeners.h"
#include "physics_state.h"

namespace engine {

class Component;
class ContactTracker;
class GameObject;

// Where a Collision that has not been read yet takes its points from (collision.h): the tracker's
// record it belongs to.
struct ContactFill {
  ContactTracker* tracker = nullptr;
};

class ContactTracker {
 public:
  // A point counts as touching up to this gap; Bullet keeps points further apart than that.
  static constexpr float kSlop = 0.01f;

  // Grows whenever the set of listeners may have grown (physics_system: objects made, bodies
  // registered or moved between colliders); the scan trusts cached answers until it changes.
  void SetListenEpoch(std::int64_t epoch) { listenEpoch_ = epoch; }
  // A collider left the simulation: from the next delivery round on, until the records naming it
  // have ended, every record's colliders are looked up through their weak references.
  void ColliderRemoved() { ++removals_; }
  // Adds the touching pairs of one world after its step.
  void Scan(PhysicsWorld& world);
  // No pair is tracked and no event waits: a step in which nobody can hear a contact may pass
  // the scan and the diff by, calling StepUnheard instead.
  bool Idle() const { return previous_.empty() && events_.empty() && ended_.empty() && pending_.empty(); }
  // What Diff does with nothing scanned and nothing tracked: the step's number moves on.
  void StepUnheard() { ++epoch_; }
  // Compares the scanned pairs with the previous step's, fills the records of this step's events
  // and keeps the pairs; calls nothing.
  void Diff();
  // Fills the points of every Collision still to be handed out in this delivery (or the next),
  // and lets go of the others': called before anything changes Bullet's manifolds or the bodies'
  // velocities before the step (the world's changes, the sync), since the points are read from them.
  void Settle();
  // Calls the hooks of the last Diff's events, in key order, then takes the ended records back.
  // What a hook changes (bodies, colliders, objects) reaches Bullet and the next Diff, never this
  // list: every record in it was filled before the first hook ran.
  void Deliver();
  // A world is going away with its scene: its pairs end without hooks.
  void Forget(PhysicsWorld* world);
  // Grows by one at the end of every Diff: a body re-added to Bullet since the last Diff (in a
  // hook, or by the next step's sync) carries this step's number.
  std::int64_t Epoch() const { return epoch_; }

 private:
  // One collider pair's touching points in one manifold, read again when the record is filled
  // (the manifold stays valid until the next step).
  struct Pending {
    std::int64_t idA, idB;
    Collider* a;
    Collider* b;
    Rigidbody* bodyA;  // the colliders' bodies, as resolved at the last sync
    Rigidbody* bodyB;
    PhysicsWorld* world;
    const btPersistentManifold* manifold;
    bool swapped;  // a is the manifold's body 1
    bool asleep;   // Bullet left the manifold as it was: both objects sleep
    bool heardA, heardB;
    bool trigger;  // an overlap: one side is a trigger
    bool whole;    // one collider on each of the manifold's objects: every point is the pair's
    size_t order;  // place in the scan (its index until sorted): the dispatcher's manifold order, which does not depend on addresses
    // From the scan's table for a whole pair, where it holds (cached; else they are read from the
    // colliders when needed): a stay of this side reaches a stay hook; a stay of this side can go
    // undelivered (StayUnheard).
    bool cachedA = false, cachedB = false;
    bool stayPointsA = false, stayPointsB = false;
    bool stayQuietA = false, stayQuietB = false;
  };
  // What the scan needs of a Bullet object with one collider, kept together so that the scan reads
  // neither the handle nor the collider (user index 2 holds the slot above the HeardBits). Valid
  // while the stamp holds: the listener epoch and the removals, which grow whenever a collider may
  // have come, gone or changed body; a handle that changes its collider forgets its cache.
  // Beside them, what the collider's listeners were found to be (contact_listeners.h): whether
  // one hooks stays of each kind, and the count of objects gone when all were last seen alive, so
  // that the diff need not read the collider either while nothing has been freed since.
  struct ObjectInfo {
    Collider* collider;
    Rigidbody* body;
    std::int64_t id;
    std::int64_t goneAt;
    bool contactStay, triggerStay;
  };
  // The fields every step reads come first, in one cache line.
  // What a stay with nothing to refill or deliver needs lives in the Entry (below), so that such a
  // stay never reads its record.
  // A refill writes the first 48 bytes of each side's Collision (points, velocity, impulse): side A's
  // sit in the record's first cache line and side B's in its third, and nothing else of the record
  // is read by a stay (the delivery takes the colliders from its event).
  struct alignas(64) Record : ContactFill {
    // What a side's points are read from when it is first asked for them (FillSide): the pair's
    // manifolds of this step in scan order (the first here, any more beside), and its entry, whose
    // bodies' velocities before the step give the relative velocity. Arming writes this and each
    // armed side's first word: side A's in the record's first cache line, side B's in its fourth.
    struct Source {
      const btPersistentManifold* manifold = nullptr;
      Collider* a = nullptr;
      Collider* b = nullptr;
      // Of the record's first source only. The sources hold while the tracker's generation is
      // the one they were armed at: every delivery's end and every Settle moves it on. The entry
      // (its place in previous_ once the diff is over) hears when a side is read, so that the
      // side is no longer stale.
      std::uint32_t entry = 0;
      std::uint32_t armedAt = 0;
      bool swapped = false, whole = true;
      bool more = false;  // moreSources holds the rest (read only then: it is lines further on)
    };
    Source source;
    // What each side is handed, kept from step to step and refreshed in place (no allocation,
    // no reference counting for a pair that stays). Both sides' colliders are set when the record
    // begins, whoever hears it: they are the record's weak references to its colliders.
    Collision forA, forB;
    std::vector<Source> moreSources;
    PhysicsWorld* world = nullptr;
    // The colliders, read directly while no collider has left the simulation since the last
    // round: a collider is freed only after it has left, and its records end in the round after
    // it did.
    Collider* rawA = nullptr;
    Collider* rawB = nullptr;
    bool trigger = false;
    const Ref<Collider>& a() const { return forA.thisCollider_; }
    const Ref<Collider>& b() const { return forA.collider_; }
  };
  // A record in a per-step list, its key and the state the diff reads beside it, so that the diff
  // walks one array.
  struct Entry {
    std::int64_t idA = 0, idB = 0;
    std::unique_ptr<Record> record;
    Rigidbody* bodyA = nullptr;  // the colliders' bodies when the record was last filled
    Rigidbody* bodyB = nullptr;
    PhysicsWorld* world = nullptr;
    bool trigger = false;
    bool heardA = false, heardB = false;  // filled and delivered for this side
    bool namedA = false, namedB = false;  // this side's record names the other object and body
    // This side's points, impulse and velocity were left as they were at a step that refilled only
    // the other side (nobody on this side has a stay hook): they are filled before this side's next
    // stay that someone hears, even if the pair sleeps by then.
    bool staleA = false, staleB = false;
    bool armed = false;  // the last refill armed a side (so the next one likely will: its record is read ahead)
  };
  enum class Kind : std::uint8_t { None, Enter, Stay, Exit };
  // What one pair hears this step. The record is owned by previous_ (a pair that goes on) or by
  // ended_ (one that ended) until the delivery is over.
  struct Event {
    Kind kindA, kindB;
    bool namedA, namedB;  // as the entry's, when the event was listed
    bool trigger;
    Record* record;
    Collider* rawA;  // the record's rawA and rawB
    Collider* rawB;
    // The pair's place in previous_ once the diff is over, kNoEntry for a pair that ended.
    std::uint32_t entry;
  };
  static constexpr std::uint32_t kNoEntry = 0xffffffffu;

  // Whether anyone hears the collider's pairs of this kind.
  bool Heard(Collider& c, bool trigger) const { return MayBeHeard(c, trigger, listenEpoch_); }
  // What a Bullet object's cached HeardBits and slot were found at.
  int Stamp() const { return static_cast<int>((listenEpoch_ + removals_ + infoGeneration_) & 0x7fffffff); }
  // HeardBits of a Bullet object, from its cache or found again, with its slot in info_ above them.
  int HeardOf(const btCollisionObject& o);
  void Fill(Entry& e, size_t first, size_t last, bool pointsA, bool pointsB);
  friend class Collision;
  // Reads one side's points, impulse and relative velocity from its record's sources, if they
  // still hold (else the side keeps the points it has, which its entry already calls stale).
  void FillSide(const ContactFill& fill, const Collision& side);
  // Whether a stay of this collider's contacts reaches a stay hook (so its side's points must be
  // filled); yes when its listeners are not known to be current.
  bool HearsStays(Collider& c) const;
  // Whether a stay of this collider's pair can be left undelivered: its listeners are known to be
  // exactly the ones listed (none made since the epoch, no object gone since they were last seen
  // alive) and none of them hooks stays of this kind, so delivering would call nothing and change
  // nothing.
  bool StayUnheard(Collider& c, bool trigger) const;
  void Name(Entry& e, bool sideA, const Pending& p);
  // StayPoints and StayQuiet are HearsStays and StayUnheard of a pair's side, from the scan's
  // table where it holds.
  bool StayPoints(const Pending& p, bool sideA) const;
  bool StayQuiet(const Pending& p, bool sideA) const;
  void DeliverOne(const Event& e);
  void Side(Kind kind, const Event& e, bool sideA);
  bool KeepAcrossReadd(const Record& r) const;
  // Puts pending_ in key order, and within a key in scan order.
  void SortPending();
  // Lists the exits of a pair that ended and keeps its record until they are delivered.
  void EndPair(Entry& e);
  // Empties an ended record and keeps it for a pair that begins later.
  void Recycle(std::unique_ptr<Record> record);
  // The same for the diff: the records of previous_ and what pending_ names from first on, a chunk;
  // returns where the chunk ends.
  size_t WarmPrevious(size_t first);
  size_t WarmPending(size_t first);
  // Reads ahead what delivering events_[first, last) will read, in a loop without calls, so that
  // the misses overlap; changes nothing.
  int WarmDelivery(size_t first, size_t last);

  std::vector<Pending> pending_;
  struct SortKey {
    std::uint64_t key;
    std::uint32_t order;
  };
  std::vector<SortKey> sortKeys_, sortSpare_;
  std::vector<Pending> sorted_;
  std::vector<ObjectInfo> info_;
  static constexpr size_t kMaxInfo = 1 << 16;
  int infoStamp_ = -1;
  std::int64_t infoGeneration_ = 0;
  // Records live on the heap so that the per-step lists move pointers, not records.
  std::vector<Entry> previous_;
  std::vector<Entry> next_;
  std::vector<std::unique_ptr<Record>> spare_;
  static constexpr size_t kMaxSpare = 4096;
  // The last Diff's events, and the records of the pairs that ended in it, until delivered.
  std::vector<Event> events_;
  std::vector<std::unique_ptr<Record>> ended_;
  std::int64_t epoch_ = 0;
  std::int64_t listenEpoch_ = 0;
  std::int64_t gone_ = -1;  // the engine's count of objects gone, read as the round began
  std::int64_t removals_ = 0, removalsSeen_ = 0;
  bool trustRaw_ = false;
  size_t delivering_ = 0;         // the event being delivered; those before it have been
  bool settled_ = true;           // every side armed by the last Diff was filled or let go
  std::uint32_t generation_ = 1;  // of the armed sources (Record::Source::armedAt)
  // Moves the generation on; once in 2^32 times it comes round again, and every record still
  // armed from long ago is let go first, so that no old generation ever matches.
  void NextGeneration();
  float warmSink_ = 0;  // what the warming loops read, kept so that they are not optimised away
};

}  // namespace engine
