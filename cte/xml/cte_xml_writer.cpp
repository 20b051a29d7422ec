// cte/xml/cte_xml_writer.cpp — the frame of the CT-e writer: the access key and Id, the
// document root of each model (with the processed wrapper), infCte and the order of its groups
// per model, the QR-code supplement, the signature and the protocol; and the helpers the group
// writers share: the address group, the state registration, the municipality normalisation,
// the list limits and the keys of other documents.
#include "cte/xml/cte_xml_writer.h"

#include <exception>

#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::cte {

using enum TOrvoTipoCampo;

namespace {

constexpr std::string_view kMsgOcorrencias = "Número de ocorrências maior que o máximo permitido - Máximo ";
// The municipality code of an address abroad.
constexpr int kMunicipioExterior = 9999999;
constexpr int kBrasil = 1058;

}  // namespace

TCTeXmlWriter::TCTeXmlWriter(TCTe& AOwner) : FCTe(AOwner) { Opcoes(); }

TCTeXmlWriter::~TCTeXmlWriter() = default;

std::unique_ptr<dfe::TOrvoXmlWriterOptions> TCTeXmlWriter::CriarOpcoes() {
  return std::make_unique<TCTeXmlWriterOptions>();
}

TCTeXmlWriterOptions& TCTeXmlWriter::Opcoes() {
  return static_cast<TCTeXmlWriterOptions&>(dfe::TOrvoXmlWriter::Opcoes());
}

std::string TCTeXmlWriter::ObterNomeArquivo() { return foundation::FiltrarDigitos(FCTe.infCTe.Id) + "-cte.xml"; }

std::string TCTeXmlWriter::TextoVersao() const {
  return foundation::FloatParaTextoComSeparador(FCTe.infCTe.versao, U'.', "#0.00");
}

std::string TCTeXmlWriter::SiglaUF() const { return foundation::CodigoParaSiglaUF(FCTe.ide.cUF); }

std::string TCTeXmlWriter::DataHoraDoDocumento(TDateTime dataHora, const std::string& fuso) const {
  const std::string texto = foundation::DataHoraIso(dataHora);
  if (VersaoDF == TVersaoCTe::ve200) return texto;
  return texto + (fuso.empty() ? foundation::TextoDoFusoHorario(SiglaUF(), dataHora) : fuso);
}

std::string TCTeXmlWriter::DataHoraComFuso(TDateTime dataHora, const std::string& fuso) const {
  if (!fuso.empty()) return foundation::DataHoraIsoComSufixo(fuso, dataHora);
  return foundation::DataHoraComFusoDaUFCodigo(FCTe.ide.cUF, dataHora);
}

std::string TCTeXmlWriter::NomeHomologacao() const {
  return VersaoDF == TVersaoCTe::ve400 ? "CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"
                                       : "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
}

std::string TCTeXmlWriter::Chave(const std::string& chave) { return foundation::FiltrarDigitos(chave); }

void TCTeXmlWriter::ValidarChave(const std::string& chave, std::string_view ID, std::string_view TAG,
                                 std::string_view Descricao) {
  if (!chave.empty() && !dfe::ChaveAcessoValida(chave)) RegistrarAlerta(ID, TAG, Descricao, dfe::kMsgConteudoInvalido);
}

void TCTeXmlWriter::AlertarOcorrencias(int quantidade, int maximo, std::string_view limite, std::string_view ID,
                                       std::string_view TAG, std::string_view Descricao) {
  if (quantidade <= maximo) return;
  RegistrarAlerta(ID, TAG, Descricao, std::string(kMsgOcorrencias) + std::string(limite));
}

void TCTeXmlWriter::Anexar(dfe::TOrvoXmlNode& pai, TCTeXmlNodes&& filhos) {
  for (auto& filho : filhos) pai.AppendChild(std::move(filho));
}

// ---- Generation --------------------------------------------------------------------------

bool TCTeXmlWriter::GerarXml() {
  ListaDeAlertas.Clear();
  TIde& ide = FCTe.ide;

  bool ok = false;
  ModeloDF = TextoParaModeloCTe(ok, std::to_string(ide.modelo));
  VersaoDF = NumeroParaVersaoCTe(ok, FCTe.infCTe.versao);
  if (ide.tpCTe == TqzteTipoCTe::tcCTeSimp || ide.tpCTe == TqzteTipoCTe::tcSubstCTeSimpl) {
    ModeloDF = TModeloCTe::moCTeSimp;
  }

  // The key, and what it fixes in the document: Id, check digit and the numeric code (drawn at
  // random when the document has none).
  const int tipoEmissao = rtl::StrToInt(dfe::TipoEmissaoParaCodigo(ide.tpEmis));
  FChave = dfe::MontarChaveDeAcesso(ide.cUF, ide.dhEmi, FCTe.emit.CNPJ, ide.serie, ide.nCT, tipoEmissao, ide.cCT,
                                    ide.modelo);
  FCTe.infCTe.Id = "CTe" + FChave;
  ide.cDV = dfe::DigitoDaChave(FChave);
  ide.cCT = dfe::CodigoNumericoDaChave(FChave);

  MarcarGrupoAssinado(nullptr, nullptr);
  Document().Clear();
  const char* nomeRaiz = "CTe";
  const char* nomeProc = "cteProc";
  bool comVersao = false;
  switch (ModeloDF) {
    case TModeloCTe::moGTVe:
      nomeRaiz = "GTVe";
      nomeProc = "GTVeProc";
      comVersao = true;
      break;
    case TModeloCTe::moCTeOS:
      nomeRaiz = "CTeOS";
      nomeProc = "cteOSProc";
      comVersao = true;
      break;
    case TModeloCTe::moCTeSimp:
      nomeRaiz = "CTeSimp";
      nomeProc = "cteSimpProc";
      break;
    case TModeloCTe::moCTe: break;
  }
  TNode raiz = NovoElemento(nomeRaiz, kNamespaceCTe);
  if (comVersao) raiz->SetAttribute("versao", TextoVersao());
  dfe::TOrvoXmlNode* cteNode = raiz.get();
  const bool processado = !FCTe.procCTe.nProt.empty();
  if (processado) {
    TNode proc = NovoElemento(nomeProc, kNamespaceCTe);
    proc->SetAttribute("versao", TextoVersao());
    proc->AppendChild(std::move(raiz));
    Document().SetRoot(std::move(proc));
  } else {
    Document().SetRoot(std::move(raiz));
  }

  MarcarGrupoAssinado(cteNode, cteNode->AppendChild(GerarInfCte()));
  GerarGruposAposOAssinado(*cteNode);
  return false;
}

bool TCTeXmlWriter::DocumentoProcessado() const { return !FCTe.procCTe.nProt.empty(); }

void TCTeXmlWriter::GerarGruposAposOAssinado(dfe::TOrvoXmlNode& CTeNode) {
  GerarInfCTeSupl(CTeNode);
  if (EscreverAssinatura()) {
    FCTe.signature.URI = "#CTe" + foundation::FiltrarDigitos(FCTe.infCTe.Id);
    CTeNode.AppendChild(MontarAssinatura(FCTe.signature));
  }
  if (DocumentoProcessado()) Document().Root()->AppendChild(GerarProtCTe());
}

bool TCTeXmlWriter::EscreverAssinatura() {
  return dfe::GerarGrupoAssinatura(Opcoes().GerarTagAssinatura, FCTe.signature);
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarInfCte() {
  TNode no = NovoElemento("infCte");
  no->SetAttribute("Id", FCTe.infCTe.Id);
  no->SetAttribute("versao", TextoVersao());
  no->AppendChild(GerarIde());
  no->AppendChild(GerarCompl());
  no->AppendChild(GerarEmit());

  const bool ve400 = VersaoDF == TVersaoCTe::ve400;
  const bool comPgtoVinc = FCTe.pgtoVinc.pgto.Count() > 0;
  switch (ModeloDF) {
    case TModeloCTe::moCTe:
      no->AppendChild(GerarRem());
      no->AppendChild(GerarExped());
      no->AppendChild(GerarReceb());
      no->AppendChild(GerarDest());
      no->AppendChild(GerarVPrest());
      no->AppendChild(GerarImp());
      if (comPgtoVinc) no->AppendChild(GerarPgtoVinc());
      no->AppendChild(GerarInfCTeNorm());
      if (ve400) {
        Anexar(*no, GerarInfCteComp10());
      } else {
        no->AppendChild(GerarInfCteComp());
        no->AppendChild(GerarInfCteAnu());
      }
      break;
    case TModeloCTe::moGTVe:
      no->AppendChild(GerarRem());
      no->AppendChild(GerarDest());
      no->AppendChild(GerarOrigem());
      no->AppendChild(GerarDestino());
      no->AppendChild(GerarDetGTV());
      break;
    case TModeloCTe::moCTeOS:
      no->AppendChild(GerarToma());
      no->AppendChild(GerarVPrest());
      no->AppendChild(GerarImp());
      if (comPgtoVinc) no->AppendChild(GerarPgtoVinc());
      no->AppendChild(GerarInfCTeNorm());
      if (ve400) {
        Anexar(*no, GerarInfCteComp10());
      } else {
        no->AppendChild(GerarInfCteComp());
        no->AppendChild(GerarInfCteAnu());
      }
      break;
    case TModeloCTe::moCTeSimp:
      no->AppendChild(GerarToma());
      no->AppendChild(GerarInfCarga(FCTe.infCarga));
      Anexar(*no, GerarDet());
      no->AppendChild(GerarInfModalSimp());
      no->AppendChild(GerarCobr(FCTe.cobr));
      no->AppendChild(GerarInfCteSub(FCTe.infCteSub));
      no->AppendChild(GerarImp());
      if (comPgtoVinc) no->AppendChild(GerarPgtoVinc());
      no->AppendChild(GerarTotal());
      break;
  }
  Anexar(*no, GerarAutXML());
  if (VersaoDF != TVersaoCTe::ve200) no->AppendChild(GerarInfRespTec());
  return no;
}

void TCTeXmlWriter::GerarInfCTeSupl(dfe::TOrvoXmlNode& CTeNode) {
  const std::string& qrCode = FCTe.infCTeSupl.qrCodCTe;
  if (qrCode.empty()) return;
  // The QR text is a URL with "&" between its parameters: a CDATA section keeps it as it is.
  // Its size is counted with the section's markers.
  dfe::TOrvoXmlNode* supl = CTeNode.AddChild("infCTeSupl");
  supl->AppendChild(GerarCampo(tcStr, "ZX02", "qrCodCTe", 50, 1000, 1, "<![CDATA[" + qrCode + "]]>",
                               "Texto com o QR-Code impresso no DACTE", false));
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarProtCTe() {
  const TProcCTe& p = FCTe.procCTe;
  TNode no = NovoElemento("protCTe");
  no->SetAttribute("versao", TextoVersao());
  dfe::TOrvoXmlNode* inf = no->AddChild("infProt");
  inf->AddChild("tpAmb")->SetContent(dfe::TipoAmbienteParaCodigo(p.tpAmb));
  inf->AddChild("verAplic")->SetContent(p.verAplic);
  inf->AddChild("chCTe")->SetContent(p.chCTe);
  // The receipt time always carries the zone, whatever the layout.
  inf->AddChild("dhRecbto")->SetContent(
      foundation::DataHoraIso(p.dhRecbto) +
      (p.dhRecbtoFuso.empty() ? foundation::TextoDoFusoHorario(SiglaUF(), p.dhRecbto) : p.dhRecbtoFuso));
  inf->AddChild("nProt")->SetContent(p.nProt);
  inf->AddChild("digVal")->SetContent(p.digVal);
  inf->AddChild("cStat")->SetContent(std::to_string(p.cStat));
  inf->AddChild("xMotivo")->SetContent(p.xMotivo);
  return no;
}

// ---- Shared helpers ------------------------------------------------------------------------

TCTeXmlWriter::TMunicipioUF TCTeXmlWriter::NormatizarMunicipio(int cMun, const std::string& xMun,
                                                               const std::string& UF, int cPais) {
  TMunicipioUF r{cMun, xMun, UF};
  if (cPais != kBrasil) r = {kMunicipioExterior, "EXTERIOR", "EX"};
  if (!Opcoes().NormatizarMunicipios) return r;

  // The shared municipality table, read from its cache file once, never downloaded here. A
  // table that cannot be read finds nothing: the code stays 0 (or the name empty) and the
  // field checks report it.
  const std::string pasta = rtl::Trim(Opcoes().PathArquivoMunicipios);
  if (r.cMun == 0 && r.xMun != "EXTERIOR") {
    try {
      r.cMun = dfe::CodigoIBGEPorCidadeUF(rtl::Trim(r.xMun), rtl::Trim(r.UF), pasta);
    } catch (const std::exception&) {
      r.cMun = 0;
    }
  } else if (r.xMun.empty() && r.cMun != kMunicipioExterior) {
    r.xMun = dfe::CidadeEUFPorCodigoIBGE(r.cMun, r.UF, pasta, false);
  }
  return r;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarEndereco(std::string_view tag, const TEndereco& ender) {
  const TMunicipioUF m = NormatizarMunicipio(ender.cMun, ender.xMun, ender.UF, ender.cPais);
  TNode no = NovoElemento(tag);
  no->AppendChild(GerarCampo(tcStr, "C05", "xLgr", 2, 60, 1, ender.xLgr, "Logradouro"));
  no->AppendChild(GerarCampo(tcStr, "C06", "nro", 1, 60, 1,
                             dfe::PreencherNumeroEndereco(Opcoes().AjustarTagNro, ender.nro), "Número do Logradouro"));
  no->AppendChild(GerarCampo(tcStr, "C07", "xCpl", 1, 60, 0, ender.xCpl, "Complemento"));
  no->AppendChild(GerarCampo(tcStr, "C08", "xBairro", 2, 60, 1, ender.xBairro, "Bairro"));
  no->AppendChild(GerarCampo(tcInt, "C09", "cMun", 7, 7, 1, m.cMun, "Código IBGE do município"));
  if (!dfe::CodigoMunicipioValido(m.cMun)) {
    RegistrarAlerta("C09", "cMun", "Código IBGE do município", dfe::kMsgConteudoInvalido);
  }
  no->AppendChild(GerarCampo(tcStr, "C10", "xMun", 2, 60, 1, m.xMun, "Nome do município"));
  no->AppendChild(GerarCampo(tcInt, "C12", "CEP", 8, 8, 1, ender.CEP, "CEP"));
  no->AppendChild(GerarCampo(tcStr, "C11", "UF", 2, 2, 1, m.UF, "Sigla da UF"));
  if (!dfe::SiglaUFValida(m.UF)) RegistrarAlerta("C11", "UF", "Sigla da UF", dfe::kMsgConteudoInvalido);
  no->AppendChild(GerarCampo(tcInt, "C13", "cPais", 4, 4, 0, ender.cPais, "Código do País"));
  no->AppendChild(GerarCampo(tcStr, "C15", "xPais", 2, 60, 0, ender.xPais, "Nome do País"));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarIE(const std::string& IE, const std::string& UF) {
  TNode no;
  if (rtl::Trim(IE) == "ISENTO") {
    no = GerarCampo(tcStr, "#041", "IE", 0, 14, 1, rtl::Trim(IE), "Inscrição Estadual");
  } else {
    no = GerarCampo(tcStr, "#041", "IE", 0, 14, 0, foundation::FiltrarDigitos(IE), "Inscrição Estadual");
  }
  // A party without a state registration has nothing to check.
  if (Opcoes().ValidarInscricoes && !rtl::Trim(IE).empty() && !dfe::InscricaoEstadualValida(IE, UF)) {
    RegistrarAlerta("#041", "IE", "Inscrição Estadual", dfe::kMsgConteudoInvalido);
  }
  return no;
}

}  // namespace orvo::cte
