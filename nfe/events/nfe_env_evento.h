// nfe/events/nfe_env_evento.h — an NF-e event batch and the writer of its request message
// (envEvento): up to twenty events, each an infEvento with the identification of the event
// and a detEvento whose content depends on the event type. The batch is also filled from the
// other forms of a request: a stored event in XML, the monitor's INI text and a JSON text.
//
// The writer never refuses a batch: every size, presence, content and count finding becomes an
// alert in ListaDeAlertas and the element is written as it stands. The NF-e component takes
// each evento out of XmlEnvio and signs it over its infEvento.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "dfe/xml/xml_writer.h"
#include "nfe/events/nfe_evento_class.h"

namespace orvo::nfe {

class TEventoNFe : public dfe::TOrvoXmlWriter {
 public:
  TEventoNFe();
  ~TEventoNFe() override;

  int64_t idLote = 0;
  TInfEventoCollection Evento;
  std::string Versao;    // the layout version of the event messages ("1.00")
  std::string XmlEnvio;  // the request written by the last GerarXml, without line breaks

  std::unique_ptr<dfe::TOrvoXmlWriterOptions> CriarOpcoes() override;
  // Writes the whole batch into XmlEnvio, rebuilding every event's id and the alert list.
  // Accent removal is switched off while the detail of an event whose texts carry accents is
  // written, and switched back as it was after it.
  bool GerarXml() override;
  using dfe::TOrvoXmlWriter::ObterNomeArquivo;
  // The name a request of the type is saved under; EventoException for a type without one, and
  // the list's index error for a key-named type when the batch is empty.
  std::string ObterNomeArquivo(TOrvoTipoEvento tpEvento);

  // ---- Other forms of a request --------------------------------------------------------

  // Appends one event read from a stored event, a batch request, a processed event, a
  // distribution wrapper or a batch reply; false when the text does not read (the event is
  // appended all the same, with what was read). An event field whose text is no value of its
  // type or table raises EventoException naming it, and nothing is appended.
  bool LerXML(const std::string& CaminhoArquivo);
  bool LerXMLFromString(const std::string& AXML);
  // Replaces the events with those of the INI text (or file): one event per section EVENTO001,
  // EVENTO002, ... up to the first without chNFe. With CCe every event is a correction letter.
  // Raises on bad input, keeping the events read before it.
  bool LerFromIni(const std::string& AIniString, bool CCe);
  // Replaces the events with those of the JSON text (or file): one event per element of
  // envEvento.evento that has an infEvento. Raises on bad input.
  bool LerFromJSON(const std::string& AJSONString);
};

}  // namespace orvo::nfe
