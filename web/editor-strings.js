// Every word the journey editor shows, by language: a translation is one more table of the
// same keys ({0}, {1} stand for the values put in). English is the one there is so far.
'use strict';
self.MainlineEditorStrings = {
  en: {
    pageTitle: 'Mainline: journey editor',
    loading: 'Loading the level tools…',
    untitled: 'My journey',
    new: 'NEW', open: 'OPEN FILE', save: 'SAVE FILE', startFrom: 'START FROM…', journeyN: 'Journey {0}',
    drive: 'TEST DRIVE', play: 'PLAY', share: 'SHARE', myJourneys: 'MY JOURNEYS',
    title: 'Title', timer: 'Time limit (s)', route: 'Turns', time: 'Time of day', weather: 'Weather', landscape: 'Land',
    shape: 'Line', stations: 'Stations', signals: 'Signals', boards: 'Speed boards', junctions: 'Junctions',
    tunnels: 'Tunnels', crossings: 'Crossings', movers: 'Movers', finish: 'Finish',
    addStraight: '+ STRAIGHT', addCurve: '+ CURVE', addStation: '+ STATION', addSignal: '+ SIGNAL', addBoard: '+ BOARD',
    addJunction: '+ JUNCTION', addTunnel: '+ TUNNEL', addCrossing: '+ CROSSING', addGoods: '+ GOODS TRAIN',
    addBoat: '+ BOAT', addAircraft: '+ AIRCRAFT', addRacer: '+ OPPONENT',
    straight: 'straight', curve: 'curve', length: 'm', radius: 'radius', climb: 'climb', left: 'left', right: 'right',
    at: 'at', name: 'name', stop: 'stop', side: 'side', warn: 'warning', green: 'green', speed: 'km/h',
    window: 'window', close: 'closes', branch: 'siding', from: 'from', starts: 'starts at', edit: 'EDIT', remove: 'Remove',
    distance: '{0} m along the line',
    ok: 'This journey loads: {0}, {1} km.', faults: '{0} faults to mend before it can be shared.',
    driving: 'Driving it carefully…', driveOk: 'A careful drive finished it in {0} of {1} s with accuracy {2}.',
    driveFail: 'A careful drive did not finish it: {0}', mustDrive: 'Only a journey a careful drive finishes can be shared.',
    shared: 'Link ready ({0} characters): send it to anyone.', copy: 'COPY', copied: 'Copied',
    tooLarge: '{0}', openFailed: 'This file cannot be opened: {0}',
    planNone: 'No plan: mend the faults first.', keep: 'KEEP', drop: 'DROP', noneKept: 'No journeys kept yet.',
    kept: 'Kept in my journeys.',
  },
};
