// The `dpi` namespace: physical pixels as the native side answers them, logical ones before the
// scale factor. Physical values are whole pixels, so a conversion to them rounds.
class LogicalSize {
  constructor(width, height) {
    this.type = 'Logical';
    this.width = width;
    this.height = height;
  }

  toLogical() {
    return this;
  }

  toPhysical(scaleFactor) {
    return new PhysicalSize(Math.round(this.width * scaleFactor), Math.round(this.height * scaleFactor));
  }
}

class PhysicalSize {
  constructor(width, height) {
    this.type = 'Physical';
    this.width = width;
    this.height = height;
  }

  toLogical(scaleFactor) {
    return new LogicalSize(this.width / scaleFactor, this.height / scaleFactor);
  }

  toPhysical() {
    return this;
  }
}

class LogicalPosition {
  constructor(x, y) {
    this.type = 'Logical';
    this.x = x;
    this.y = y;
  }

  toLogical() {
    return this;
  }

  toPhysical(scaleFactor) {
    return new PhysicalPosition(Math.round(this.x * scaleFactor), Math.round(this.y * scaleFactor));
  }
}

class PhysicalPosition {
  constructor(x, y) {
    this.type = 'Physical';
    this.x = x;
    this.y = y;
  }

  toLogical(scaleFactor) {
    return new LogicalPosition(this.x / scaleFactor, this.y / scaleFactor);
  }

  toPhysical() {
    return this;
  }
}

// Either kind of size or position, converted on demand.
class Size {
  constructor(size) {
    this.size = size;
  }

  toLogical(scaleFactor) {
    return this.size.toLogical(scaleFactor);
  }

  toPhysical(scaleFactor) {
    return this.size.toPhysical(scaleFactor);
  }

  toJSON() {
    return this.size;
  }
}

class Position {
  constructor(position) {
    this.position = position;
  }

  toLogical(scaleFactor) {
    return this.position.toLogical(scaleFactor);
  }

  toPhysical(scaleFactor) {
    return this.position.toPhysical(scaleFactor);
  }

  toJSON() {
    return this.position;
  }
}

const dpi = Object.freeze({ LogicalPosition, LogicalSize, PhysicalPosition, PhysicalSize, Position, Size });
