#pragma once
// The parking lessons and guided levels, placed into a built parking scene: a TutorialManager on
// each lesson zone of course 1 ("Courses/Course 1/Zones/T1".."T5") with its hints on the
// driving display, floor marks at the zones, and one TutorialManager2 whose lines are the first
// checks of courses 3 and 4 ("Checks/Check1": a point and the heading the bus crosses it in),
// with its hint tags and arrows over the controls and the signal that lifts on course 4.
//
// Objects added: "ParkingTutorial" (TutorialManager2), on "ParkingCanvas" the group
// "TutorialHints" (LessonOverlay with LessonGo, LessonBrake, LessonPark, LessonSteerLeft,
// LessonSteerRight; GuideGo, GuideDirection, GuideSteer, GuideBrake and their *Arrow) and the
// button "TutorialHelp"; "LessonMarks" under course 1 and "GuideSignal" under course 4.
//
// Called once the scene's display and controllers exist; what it looks for by name and does
// not find is left out (a scene without course 1 has no lessons).

namespace platform {
class Scene;
}

namespace scenes::parking {

void buildParkingTutorials(platform::Scene& scene);

}  // namespace scenes::parking
