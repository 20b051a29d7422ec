// mdfe/messages/mdfe_env_evento.h — the MDF-e event message (eventoMDFe): the events to send,
// the writer of the message of the first of them, the name its file is saved under, and the
// other forms an event is loaded from: a stored event in XML and the monitor's INI text.
//
// The writer never refuses an event: every size, presence, content and count finding becomes
// an alert in ListaDeAlertas and the element is written as it stands.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "dfe/xml/xml_writer.h"
#include "mdfe/messages/mdfe_evento_class.h"

namespace orvo::mdfe {

class TEventoMDFe : public dfe::TOrvoXmlWriter {
 public:
  TEventoMDFe();
  ~TEventoMDFe() override;

  int64_t idLote = 0;  // kept for the caller; the message does not carry it
  TInfEventoCollection Evento;
  // The layout version ("3.00"): the root's versao and detEvento's versaoEvento. Only "3.00"
  // writes dhEvento with the zone of the receiving state.
  std::string Versao;
  std::string XmlEnvio;  // the message written by the last GerarXml, without line breaks

  std::unique_ptr<dfe::TOrvoXmlWriterOptions> CriarOpcoes() override;
  // Writes the message of the first event into XmlEnvio, rebuilding its Id and the alert list;
  // the list's index error when there is no event.
  bool GerarXml() override;
  using dfe::TOrvoXmlWriter::ObterNomeArquivo;
  // The first event's key followed by the suffix of the type; EventoException for a type
  // without one, the list's index error when there is no event.
  std::string ObterNomeArquivo(TOrvoTipoEvento tpEvento);

  // ---- Other forms of an event ---------------------------------------------------------

  // Appends one element read from an event, a processed event or a reply; its XML is the
  // whole text. The element is appended also when the text does not read (then false), with
  // what was read; an event field whose text is no value of its type or table raises
  // EOrvoMDFeException naming it, and nothing is appended. LerXML lets the file's errors pass.
  bool LerXML(const std::string& CaminhoArquivo);
  bool LerXMLFromString(const std::string& AXML);
  // Replaces the events with those of the INI text (or file): one event per section EVENTO001,
  // EVENTO002, ... up to the first without chMDFe; the documents (infDocnnnn), trips
  // (infViagens) and payments (infPagnnn) go to every event. Raises on an INI text that does
  // not load and on a date that does not read.
  bool LerFromIni(const std::string& AIniString);
};

}  // namespace orvo::mdfe
