// mdfe/xml/mdfe_xml_writer.cpp — the frame of the MDF-e writer: the access key and Id, the
// document root (MDFe or mdfeProc), infMDFe and the order of its groups, the identification,
// the issuer, the QR-code supplement, the signature and the protocol.
#include "mdfe/xml/mdfe_xml_writer.h"

#include <exception>

#include "dfe/dfe_util.h"
#include "dfe/exceptions.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::mdfe {

using enum TOrvoTipoCampo;

namespace {

constexpr std::string_view kMsgOcorrencias = "Número de ocorrências maior que o máximo permitido - Máximo ";
constexpr std::string_view kConteudoInvalido = dfe::kMsgConteudoInvalido;
// The municipality code of an address abroad.
constexpr int kMunicipioExterior = 9999999;

}  // namespace

TMDFeXmlWriter::TMDFeXmlWriter(TMDFe& AOwner) : FMDFe(AOwner) { Opcoes(); }

TMDFeXmlWriter::~TMDFeXmlWriter() = default;

std::unique_ptr<dfe::TOrvoXmlWriterOptions> TMDFeXmlWriter::CriarOpcoes() {
  return std::make_unique<TMDFeXmlWriterOptions>();
}

TMDFeXmlWriterOptions& TMDFeXmlWriter::Opcoes() {
  return static_cast<TMDFeXmlWriterOptions&>(dfe::TOrvoXmlWriter::Opcoes());
}

std::string TMDFeXmlWriter::ObterNomeArquivo() {
  return foundation::FiltrarDigitos(FMDFe.infMDFe.Id) + "-MDFe.xml";
}

std::string TMDFeXmlWriter::TextoVersao() const {
  return foundation::FloatParaTextoComSeparador(FMDFe.infMDFe.versao, U'.', "#0.00");
}

std::string TMDFeXmlWriter::SiglaUF() const { return foundation::CodigoParaSiglaUF(FMDFe.Ide.cUF); }

std::string TMDFeXmlWriter::DataHoraDoDocumento(TDateTime dataHora, const std::string& fuso) const {
  const std::string texto = foundation::DataHoraIso(dataHora);
  if (VersaoDF != TVersaoMDFe::ve300) return texto;
  return texto + (fuso.empty() ? foundation::TextoDoFusoHorario(SiglaUF(), dataHora) : fuso);
}

bool TMDFeXmlWriter::GerarXml() {
  ListaDeAlertas.Clear();
  bool versaoConhecida = false;
  VersaoDF = NumeroParaVersaoMDFe(versaoConhecida, FMDFe.infMDFe.versao);

  // The key, and what it fixes in the document: Id, check digit and the numeric code (drawn at
  // random when the document has none).
  TIde& ide = FMDFe.Ide;
  FModelo = rtl::StrToInt(rtl::Trim(ide.modelo));
  const int tpEmis = rtl::StrToInt(dfe::TipoEmissaoParaCodigo(ide.tpEmis));
  FChave = dfe::MontarChaveDeAcesso(ide.cUF, ide.dhEmi, FMDFe.emit.CNPJCPF, ide.serie, ide.nMDF, tpEmis, ide.cMDF,
                                    FModelo);
  FMDFe.infMDFe.Id = "MDFe" + FChave;
  ide.cDV = dfe::DigitoDaChave(FChave);
  ide.cMDF = dfe::CodigoNumericoDaChave(FChave);

  MarcarGrupoAssinado(nullptr, nullptr);
  Document().Clear();
  TNode mdfe = NovoElemento("MDFe", kNamespaceMDFe);
  dfe::TOrvoXmlNode* mdfeNode = mdfe.get();
  const bool processado = !FMDFe.procMDFe.nProt.empty();
  if (processado) {
    TNode proc = NovoElemento("mdfeProc", kNamespaceMDFe);
    proc->SetAttribute("versao", TextoVersao());
    proc->AppendChild(std::move(mdfe));
    Document().SetRoot(std::move(proc));
  } else {
    Document().SetRoot(std::move(mdfe));
  }

  MarcarGrupoAssinado(mdfeNode, mdfeNode->AppendChild(GerarInfMDFe()));
  GerarGruposAposOAssinado(*mdfeNode);
  return true;
}

bool TMDFeXmlWriter::DocumentoProcessado() const { return !FMDFe.procMDFe.nProt.empty(); }

void TMDFeXmlWriter::GerarGruposAposOAssinado(dfe::TOrvoXmlNode& MDFeNode) {
  GerarInfMDFeSupl(MDFeNode);
  if (EscreverAssinatura()) {
    FMDFe.signature.URI = "#MDFe" + FChave;
    MDFeNode.AppendChild(MontarAssinatura(FMDFe.signature));
  }
  if (DocumentoProcessado()) Document().Root()->AppendChild(GerarProtMDFe());
}

bool TMDFeXmlWriter::EscreverAssinatura() {
  return dfe::GerarGrupoAssinatura(Opcoes().GerarTagAssinatura, FMDFe.signature);
}

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarInfMDFe() {
  TNode infMDFe = NovoElemento("infMDFe");
  infMDFe->SetAttribute("Id", FMDFe.infMDFe.Id);
  infMDFe->SetAttribute("versao", TextoVersao());
  infMDFe->AppendChild(GerarIde());
  infMDFe->AppendChild(GerarEmit());
  infMDFe->AppendChild(GerarInfModal());
  infMDFe->AppendChild(GerarInfDoc());
  const bool ve300 = VersaoDF == TVersaoMDFe::ve300;
  if (ve300) GerarSeg(*infMDFe);
  if (ve300 && !FMDFe.prodPred.xProd.empty()) infMDFe->AppendChild(GerarProdPred());
  infMDFe->AppendChild(GerarTot());
  GerarLacres(*infMDFe);
  GerarAutXML(*infMDFe);
  if (!rtl::Trim(FMDFe.infAdic.infAdFisco).empty() || !rtl::Trim(FMDFe.infAdic.infCpl).empty()) {
    infMDFe->AppendChild(GerarInfAdic());
  }
  if (ve300 && !FMDFe.infRespTec.CNPJ.empty()) infMDFe->AppendChild(GerarInfRespTec());
  return infMDFe;
}

void TMDFeXmlWriter::GerarInfMDFeSupl(dfe::TOrvoXmlNode& MDFeNode) {
  const std::string& qrCode = FMDFe.infMDFeSupl.qrCodMDFe;
  if (qrCode.empty()) return;
  // The QR text is a URL with "&" between its parameters: a CDATA section keeps it as it is.
  // Its size is counted with the section's markers.
  dfe::TOrvoXmlNode* supl = MDFeNode.AddChild("infMDFeSupl");
  supl->AppendChild(GerarCampo(tcStr, "#318", "qrCodMDFe", 50, 1000, 1, "<![CDATA[" + qrCode + "]]>",
                               "Texto do QR-Code para consulta", false));
}

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarProtMDFe() {
  const dfe::TProcDFe& p = FMDFe.procMDFe;
  TNode no = NovoElemento("protMDFe");
  no->SetAttribute("versao", TextoVersao());
  dfe::TOrvoXmlNode* inf = no->AddChild("infProt");
  inf->AddChild("tpAmb")->SetContent(dfe::TipoAmbienteParaTexto(p.tpAmb));
  inf->AddChild("verAplic")->SetContent(p.verAplic);
  inf->AddChild("chMDFe")->SetContent(p.chDFe);
  inf->AddChild("dhRecbto")->SetContent(
      foundation::DataHoraIso(p.dhRecbto) +
      (p.dhRecbtoFuso.empty() ? foundation::TextoDoFusoHorario(SiglaUF(), p.dhRecbto) : p.dhRecbtoFuso));
  inf->AddChild("nProt")->SetContent(p.nProt);
  inf->AddChild("digVal")->SetContent(p.digVal);
  inf->AddChild("cStat")->SetContent(std::to_string(p.cStat));
  inf->AddChild("xMotivo")->SetContent(p.xMotivo);
  return no;
}

// ---- Identification ------------------------------------------------------------------------

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarIde() {
  const TIde& ide = FMDFe.Ide;
  const bool ve300 = VersaoDF == TVersaoMDFe::ve300;
  // A few fields came with 3.00 and stay in every later layout.
  const bool aPartirDe300 = FMDFe.infMDFe.versao >= 3.00;
  const int16_t tamanhoDataHora = ve300 ? 25 : 19;

  TNode no = NovoElemento("ide");
  no->AppendChild(GerarCampo(tcInt, "#5", "cUF", 2, 2, 1, ide.cUF, "Código IBGE da UF"));
  if (!dfe::CodigoUFValido(ide.cUF)) RegistrarAlerta("#5", "cUF", "Código IBGE da UF", kConteudoInvalido);
  no->AppendChild(GerarCampo(tcStr, "#6", "tpAmb", 1, 1, 1, dfe::TipoAmbienteParaCodigo(ide.tpAmb),
                             "Identificação do Ambiente"));
  no->AppendChild(GerarCampo(tcStr, "#7", "tpEmit", 1, 1, 1, TipoEmitenteMDFeParaTexto(ide.tpEmit),
                             "Tipo do Emitente"));
  if (ve300 && ide.tpTransp != TTransportadorMDFe::ttNenhum) {
    no->AppendChild(GerarCampo(tcStr, "#7", "tpTransp", 1, 1, 1, TransportadorMDFeParaTexto(ide.tpTransp),
                               "Tipo de Transportador"));
  }
  no->AppendChild(GerarCampo(tcInt, "#7", "mod", 2, 2, 1, FModelo, "Modelo do Documento Fiscal"));
  no->AppendChild(GerarCampo(tcInt, "#8", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal"));
  no->AppendChild(GerarCampo(tcInt, "#9", "nMDF", 1, 9, 1, ide.nMDF, "Numero do Documento Fiscal"));
  no->AppendChild(GerarCampo(tcInt, "#10", "cMDF", 8, 8, 1, ide.cMDF, "Código do Documento Fiscal"));
  no->AppendChild(GerarCampo(tcInt, "#11", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador"));
  no->AppendChild(GerarCampo(tcStr, "#12", "modal", 1, 1, 1, ModalMDFeParaTexto(ide.modal), "Tipo de Modal"));
  no->AppendChild(GerarCampo(tcStr, "#13", "dhEmi", tamanhoDataHora, tamanhoDataHora, 1,
                             DataHoraDoDocumento(ide.dhEmi, ide.dhEmiFuso), "Data de emissão"));
  no->AppendChild(GerarCampo(tcStr, "#14", "tpEmis", 1, 1, 1, dfe::TipoEmissaoParaCodigo(ide.tpEmis),
                             "Tipo de Emissão"));
  no->AppendChild(GerarCampo(tcStr, "#16", "procEmi", 1, 1, 1, dfe::ProcessoEmissaoParaCodigo(ide.procEmi),
                             "Processo de emissão do DF-e"));
  no->AppendChild(GerarCampo(tcStr, "#17", "verProc", 1, 20, 1, ide.verProc, "Versão do processo de emissão"));
  no->AppendChild(GerarCampo(tcStr, "#18", "UFIni", 2, 2, 1, ide.UFIni, "Sigla da UF"));
  if (!dfe::SiglaUFValida(ide.UFIni)) RegistrarAlerta("#018", "UFIni", "Sigla da UF", kConteudoInvalido);
  no->AppendChild(GerarCampo(tcStr, "#19", "UFFim", 2, 2, 1, ide.UFFim, "Sigla da UF"));
  if (!dfe::SiglaUFValida(ide.UFFim)) RegistrarAlerta("#019", "UFFim", "Sigla da UF", kConteudoInvalido);

  for (const TinfMunCarregaCollectionItem* mun : ide.infMunCarrega) {
    dfe::TOrvoXmlNode* grupo = no->AddChild("infMunCarrega");
    grupo->AppendChild(GerarCampo(tcInt, "#21", "cMunCarrega", 7, 7, 1, mun->cMunCarrega,
                                  "Código do Município de Carregamento"));
    grupo->AppendChild(GerarCampo(tcStr, "#22", "xMunCarrega", 2, 60, 1, mun->xMunCarrega,
                                  "Nome do Município de Carregamento"));
  }
  AlertarOcorrencias(ide.infMunCarrega.Count(), 50, "#20", "infMunCarrega");

  for (const TinfPercursoCollectionItem* percurso : ide.infPercurso) {
    dfe::TOrvoXmlNode* grupo = no->AddChild("infPercurso");
    grupo->AppendChild(GerarCampo(tcStr, "#24", "UFPer", 2, 2, 1, percurso->UFPer,
                                  "Sigla da UF do percurso do veículo"));
  }
  AlertarOcorrencias(ide.infPercurso.Count(), 25, "#24", "infPercurso");

  if (ide.dhIniViagem > 0) {
    no->AppendChild(GerarCampo(tcStr, "#024a", "dhIniViagem", tamanhoDataHora, tamanhoDataHora, 1,
                               DataHoraDoDocumento(ide.dhIniViagem, ide.dhIniViagemFuso), "Data e Hora previstas de Inicio da Viagem"));
  }
  if (aPartirDe300 && ide.indCanalVerde == TIndicador::tiSim) {
    no->AppendChild(GerarCampo(tcStr, "#27", "indCanalVerde", 1, 1, 0, "1", "Indicador de Canal Verde"));
  }
  if (aPartirDe300 && ide.indCarregaPosterior == TIndicador::tiSim) {
    no->AppendChild(GerarCampo(tcStr, "#27", "indCarregaPosterior", 1, 1, 0, "1",
                               "Indicador de Carregamento Posterior"));
  }
  return no;
}

// The frame of the transport mode: its version and the mode's own group.
TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarInfModal() {
  TNode no = NovoElemento("infModal");
  no->SetAttribute("versaoModal", VersaoModalMDFeParaTexto(VersaoDF, FMDFe.Ide.modal));
  switch (FMDFe.Ide.modal) {
    case TModalMDFe::moRodoviario: no->AppendChild(GerarRodo()); break;
    case TModalMDFe::moAereo: no->AppendChild(GerarAereo()); break;
    case TModalMDFe::moAquaviario: no->AppendChild(GerarAquav()); break;
    case TModalMDFe::moFerroviario: no->AppendChild(GerarFerrov()); break;
  }
  return no;
}

// ---- Issuer --------------------------------------------------------------------------------

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarEmit() {
  const Temit& emit = FMDFe.emit;
  TNode no = NovoElemento("emit");
  no->AppendChild(IncluirCNPJCPF("#26", "#26a", emit.CNPJCPF, true, true));
  no->AppendChild(GerarCampo(tcStr, "#26", "IE", 2, 14, 1, foundation::FiltrarDigitos(emit.IE),
                             "Inscrição Estadual"));
  if (Opcoes().ValidarInscricoes) {
    if (emit.IE.empty()) {
      RegistrarAlerta("#26", "IE", "Inscrição Estadual", dfe::kMsgNenhumValor);
    } else if (!dfe::InscricaoEstadualValida(emit.IE, SiglaUF())) {
      RegistrarAlerta("#26", "IE", "Inscrição Estadual", kConteudoInvalido);
    }
  }
  no->AppendChild(GerarCampo(tcStr, "#22", "xNome", 2, 60, 1, emit.xNome, "Razão social ou Nome"));
  no->AppendChild(GerarCampo(tcStr, "#23", "xFant", 1, 60, 0, emit.xFant, "Nome fantasia"));
  no->AppendChild(GerarEnderEmit());
  return no;
}

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarEnderEmit() {
  const TenderEmit& ender = FMDFe.emit.enderEmit;
  const TMunicipioUF m = AjustarMunicipioUF(ender.cMun, ender.xMun, ender.UF);
  TNode no = NovoElemento("enderEmit");
  no->AppendChild(GerarCampo(tcStr, "#34", "xLgr", 2, 60, 1, ender.xLgr, "Logradouro"));
  no->AppendChild(GerarCampo(tcStr, "#35", "nro", 1, 60, 1,
                             dfe::PreencherNumeroEndereco(Opcoes().AjustarTagNro, ender.nro), "Número do Logradouro"));
  no->AppendChild(GerarCampo(tcStr, "#36", "xCpl", 1, 60, 0, ender.xCpl, "Complemento"));
  no->AppendChild(GerarCampo(tcStr, "#37", "xBairro", 2, 60, 1, ender.xBairro, "Bairro"));
  no->AppendChild(GerarCampo(tcInt, "#38", "cMun", 7, 7, 1, m.cMun, "Código IBGE do município"));
  if (!dfe::CodigoMunicipioValido(m.cMun)) {
    RegistrarAlerta("#29", "cMun", "Código IBGE do município", kConteudoInvalido);
  }
  no->AppendChild(GerarCampo(tcStr, "#39", "xMun", 2, 60, 1, m.xMun, "Nome do município"));
  no->AppendChild(GerarCampo(tcInt, "#40", "CEP", 8, 8, 1, ender.CEP, "CEP"));
  no->AppendChild(GerarCampo(tcStr, "#41", "UF", 2, 2, 1, m.UF, "Sigla da UF"));
  if (!dfe::SiglaUFValida(m.UF)) RegistrarAlerta("#32", "UF", "Sigla da UF", kConteudoInvalido);
  no->AppendChild(GerarCampo(tcStr, "#42", "fone", 7, 12, 0, foundation::FiltrarDigitos(ender.fone), "Telefone"));
  no->AppendChild(GerarCampo(tcStr, "#43", "email", 1, 60, 0, ender.email, "Endereço de E-mail"));
  return no;
}

TMDFeXmlWriter::TMunicipioUF TMDFeXmlWriter::AjustarMunicipioUF(int cMun, const std::string& xMun,
                                                                const std::string& UF) {
  TMunicipioUF r{cMun, xMun, UF};
  if (!Opcoes().NormatizarMunicipios) return r;

  // The shared municipality table: read once, not once per document.
  const std::string pasta = rtl::Trim(Opcoes().PathArquivoMunicipios);
  if (r.cMun == 0 && r.xMun != "EXTERIOR") {
    try {
      r.cMun = dfe::CodigoIBGEPorCidadeUF(rtl::Trim(r.xMun), rtl::Trim(r.UF), pasta);
    } catch (const dfe::EOrvoDFeException&) {
      throw;
    } catch (const std::exception& e) {
      // A table that cannot be read stops the document: a city code left at 0 would be rejected.
      throw dfe::EOrvoDFeException(e.what());
    }
  } else if (r.xMun.empty() && r.cMun != kMunicipioExterior) {
    r.xMun = dfe::CidadeEUFPorCodigoIBGE(r.cMun, r.UF, pasta, true);
  }
  return r;
}

void TMDFeXmlWriter::AlertarOcorrencias(int quantidade, int maximo, const char* ID, const char* TAG) {
  if (quantidade <= maximo) return;
  RegistrarAlerta(ID, TAG, "", std::string(kMsgOcorrencias) + std::to_string(maximo));
}

}  // namespace orvo::mdfe
