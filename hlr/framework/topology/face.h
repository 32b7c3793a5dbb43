#pragma once

#include <cstdint>

#include "hlr/framework/topology/loop.h"
#include "hlr/framework/topology/topology.h"
#include "math/geometry/boxes/box_2d.h"

class NOXMABHLREntity;
class NOXMABHLRSurface;
class NOXMABHLRTemporaryFactory;

/// What the motor remembers of a face from run to run: whether it is a long narrow strip, like the flank of a thread.
enum class StripFlag : std::int8_t { kNoStrip = -1, kUndecided = 0, kStrip = 1 };

class NOXMABHLRFace : public NOXMABHLRTopology, public NOXMABHLRRingLink<NOXMABHLRFace> {
 public:
  int GetDimension() const final { return 2; }
  /// Opaque to the engine.
  virtual void* GetKernelFace() const = 0;

  virtual void Init(const NOXMABHLRSurface*, int /*sense*/, int /*orientationField*/) {}
  virtual const NOXMABHLRSurface* GetSurface() const { return nullptr; }
  /// Empty when it is not known.
  virtual NOXMABMath2DBox GetUVBox() const { return {}; }

  /// 1 when the face's normal is the surface's, else -1.
  virtual int GetStoredSense() const { return 1; }
  /// The stored sense, negated when the body's placement mirrors.
  virtual int GetSense() const { return 1; }
  /// A copy of the stored sense that a motor may change.
  virtual int GetWorkSense() const { return 1; }
  virtual void SetWorkSense(int) {}
  /// A second sign for the normal: the oriented normal is that of the surface times this and the stored sense.
  virtual int GetOrientationField() const { return 1; }
  virtual void SetOrientationField(int) {}

  /// Whether few isolines suffice to find the silhouettes, and if so whether that holds along v (true) or along u.
  virtual bool GetCoarseGridFlag() const { return false; }
  virtual bool GetCoarseGridDirection() const { return false; }
  virtual StripFlag GetMotorFlag() const { return StripFlag::kUndecided; }
  virtual void SetMotorFlag(StripFlag) {}

  /// Null makes walks start one loop later.
  void AddLoop(NOXMABHLRLoop* loop) { loop != nullptr ? loops_.Add(*loop) : loops_.Advance(); }
  /// The loop that was added last comes first, so that should be the outer one.
  const NOXMABHLRRing<NOXMABHLRLoop>& GetLoops() const { return loops_; }
  int GetLoopCount() const { return loops_.GetCount(); }

  virtual void SetEntity(NOXMABHLREntity* entity) { entity_ = entity; }
  NOXMABHLREntity* GetEntity() const { return entity_; }
  /// Null while the face belongs to no entity.
  NOXMABHLRTemporaryFactory* GetTemporaryFactory() const;

 private:
  NOXMABHLRRing<NOXMABHLRLoop> loops_;
  NOXMABHLREntity* entity_ = nullptr;
};

/// A face on an exact surface. Its senses and its orientation field have three bits each: -4 to 3.
class NOXMABHLRFaceExact : public NOXMABHLRFace {
 public:
  NOXMABHLRFaceExact() = default;
  NOXMABHLRFaceExact(const NOXMABHLRSurface* surface, int sense, int orientationField)
      : surface_(surface), storedSense_(sense), workSense_(sense), orientationField_(orientationField) {}

  int GetIdentity() const override { return 0; }

  void Init(const NOXMABHLRSurface* surface, int sense, int orientationField) final;
  const NOXMABHLRSurface* GetSurface() const final { return surface_; }

  int GetStoredSense() const final { return storedSense_; }
  int GetSense() const final;
  int GetWorkSense() const final { return workSense_; }
  void SetWorkSense(int sense) final { workSense_ = sense; }
  int GetOrientationField() const final { return orientationField_; }
  void SetOrientationField(int field) final { orientationField_ = field; }

  bool GetCoarseGridDirection() const override { return true; }
  StripFlag GetMotorFlag() const final { return motorFlag_; }
  void SetMotorFlag(StripFlag flag) final { motorFlag_ = flag; }

 private:
  const NOXMABHLRSurface* surface_ = nullptr;
  signed int storedSense_ : 3 = 1;
  signed int workSense_ : 3 = 1;
  signed int orientationField_ : 3 = 0;
  StripFlag motorFlag_ = StripFlag::kUndecided;
};
