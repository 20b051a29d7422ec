// cte/xml/cte_xml_writer_partes.cpp — the four parties of the normal CT-e (sender, shipper,
// receiver, recipient), the contents of the normal and substitute CT-e and CT-e OS (cargo and
// quantities, insurance, new vehicles, globalized CT-e, linked multimodal service; the CT-e OS
// service, referenced documents, cancelled CT-e and GTV-e references), and the groups of the
// complement and annulment CT-e.
#include "cte/xml/cte_xml_writer.h"

#include <cctype>

#include "dfe/dfe_util.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::cte {

using enum TOrvoTipoCampo;

namespace {

constexpr int kBrasil = 1058;
constexpr const char* kCNPJExterior = "00000000000000";

bool Vazio(const std::string& texto) { return rtl::Trim(texto).empty(); }

}  // namespace

// ---- Parties -------------------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarParte(const char* tag, const std::string& CNPJCPF, const std::string& IE,
                                               const std::string& xNome, const std::string* xFant,
                                               const std::string& fone, const std::string* ISUF,
                                               const char* tagEnder, TEndereco& ender, const std::string& email) {
  if (Vazio(CNPJCPF) && Vazio(xNome)) return nullptr;
  if (ender.cPais == 0) ender.cPais = kBrasil;
  TNode no = NovoElemento(tag);
  if (ender.cPais == kBrasil) {
    no->AppendChild(IncluirCNPJCPF("#039", "#040", CNPJCPF, true, true));
  } else {
    // A party abroad has no Brazilian document.
    no->AppendChild(GerarCampo(tcStr, "#039", "CNPJ", 14, 14, 1, kCNPJExterior, "CNPJ(MF)"));
  }
  no->AppendChild(GerarIE(IE, ender.UF));
  const bool homologacao = FCTe.ide.tpAmb == TOrvoTipoAmbiente::taHomologacao;
  no->AppendChild(
      GerarCampo(tcStr, "#042", "xNome", 2, 60, 1, homologacao ? NomeHomologacao() : xNome, "Razão social ou Nome"));
  if (xFant) no->AppendChild(GerarCampo(tcStr, "#117", "xFant", 2, 60, 0, *xFant, "Nome fantasia"));
  no->AppendChild(GerarCampo(tcStr, "#044", "fone", 7, 12, 0, foundation::FiltrarDigitos(fone), "Telefone"));
  if (ISUF) {
    no->AppendChild(GerarCampo(tcStr, "#184", "ISUF", 8, 9, 0, *ISUF, "Inscrição na SUFRAMA"));
    if (Opcoes().ValidarInscricoes && !Vazio(*ISUF) && !dfe::InscricaoSuframaValida(*ISUF)) {
      RegistrarAlerta("#184", "ISUF", "Inscrição na SUFRAMA", dfe::kMsgConteudoInvalido);
    }
  }
  no->AppendChild(GerarEndereco(tagEnder, ender));
  no->AppendChild(GerarCampo(tcStr, "#056", "email", 1, 60, 0, email, "Endereço de E-mail"));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarRem() {
  TRem& p = FCTe.rem;
  return GerarParte("rem", p.CNPJCPF, p.IE, p.xNome, &p.xFant, p.fone, nullptr, "enderReme", p.enderReme, p.email);
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarExped() {
  TExped& p = FCTe.exped;
  return GerarParte("exped", p.CNPJCPF, p.IE, p.xNome, nullptr, p.fone, nullptr, "enderExped", p.enderExped, p.email);
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarReceb() {
  TReceb& p = FCTe.receb;
  return GerarParte("receb", p.CNPJCPF, p.IE, p.xNome, nullptr, p.fone, nullptr, "enderReceb", p.enderReceb, p.email);
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarDest() {
  TDest& p = FCTe.dest;
  return GerarParte("dest", p.CNPJCPF, p.IE, p.xNome, nullptr, p.fone, &p.ISUF, "enderDest", p.enderDest, p.email);
}

// ---- Contents of the normal CT-e ---------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarInfCTeNorm() {
  const TIde& ide = FCTe.ide;
  if (ide.tpCTe != TqzteTipoCTe::tcNormal && ide.tpCTe != TqzteTipoCTe::tcSubstituto) return nullptr;
  const TInfCTeNorm& norm = FCTe.infCTeNorm;
  const bool ve200 = VersaoDF == TVersaoCTe::ve200;
  const bool moCTe = ModeloDF == TModeloCTe::moCTe;
  const bool moCTeOS = ModeloDF == TModeloCTe::moCTeOS;

  TNode no = NovoElemento("infCTeNorm");
  if (!ve200 && moCTeOS) {
    no->AppendChild(GerarInfServico());
    Anexar(*no, GerarInfDocRef());
    Anexar(*no, GerarSeg());
  } else {
    no->AppendChild(GerarInfCarga(norm.infCarga));
    if (ide.tpServ != TqzteTipoServico::tsIntermediario && ide.tpServ != TqzteTipoServico::tsMultimodal) {
      no->AppendChild(GerarInfDoc());
    }
    if (norm.docAnt.emiDocAnt.Count() > 0) no->AppendChild(GerarDocAnt());
    if (ve200) Anexar(*no, GerarSeg());
  }

  if (moCTe || (moCTeOS && ide.modal == TModal::mdRodoviario && ide.tpServ != TqzteTipoServico::tsTranspValores)) {
    no->AppendChild(GerarInfModal());
  }

  if (moCTe) {
    if (ve200) Anexar(*no, GerarPeri(norm.peri));
    Anexar(*no, GerarVeicNovos());
    no->AppendChild(GerarCobr(norm.cobr));
    no->AppendChild(GerarInfCteSub(norm.infCteSub));
    if (!ve200 && !Vazio(norm.infGlobalizado.xObs)) no->AppendChild(GerarInfGlobalizado());
    if (!ve200) no->AppendChild(GerarInfServVinc());
  } else if (moCTeOS) {
    no->AppendChild(GerarInfCteSub(norm.infCteSub));
    if (ide.tpServ == TqzteTipoServico::tsTranspValores) {
      const std::string ref = Chave(norm.refCTeCanc);
      no->AppendChild(GerarCampo(tcStr, "#133", "refCTeCanc", 44, 44, 0, ref, "Chave do DFe"));
      ValidarChave(ref, "#", "refCTeCanc");
    }
    no->AppendChild(GerarCobr(norm.cobr));
    Anexar(*no, GerarInfGTVe());
  }
  return no;
}

namespace {
bool TipoMedidaSimplificadoValido(const std::string& tpMed) {
  const std::string t = rtl::Trim(tpMed);
  if (t.size() != 2 || !std::isdigit(static_cast<unsigned char>(t[0])) ||
      !std::isdigit(static_cast<unsigned char>(t[1])))
    return false;
  const int codigo = (t[0] - '0') * 10 + (t[1] - '0');
  return codigo <= 15 || codigo == 99;
}
}  // namespace

TCTeXmlWriter::TNode TCTeXmlWriter::GerarInfCarga(const TInfCarga& infCarga) {
  TNode no = NovoElemento("infCarga");
  no->AppendChild(GerarCampo(tcDe2, "#254", "vCarga", 1, 15, 1, Valor(infCarga.vCarga), "Valor total da mercadoria"));
  no->AppendChild(GerarCampo(tcStr, "#255", "proPred", 1, 60, 1, infCarga.proPred, "Produto predominante"));
  no->AppendChild(
      GerarCampo(tcStr, "#256", "xOutCat", 1, 30, 0, infCarga.xOutCat, "Outras características da carga"));
  for (const TInfQCollectionItem* q : infCarga.infQ) {
    dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("infQ"));
    g->AppendChild(GerarCampo(tcStr, "#258", "cUnid", 2, 2, 1, dfe::UnidMedParaTexto(q->cUnid),
                              "Código da unidade de medida"));
    g->AppendChild(GerarCampo(tcStr, "#259", "tpMed", 1, 20, 1, q->tpMed, "Tipo da Medida"));
    // The simplified CT-e takes the kind of measure as a code ("00" to "15", "99"); its schema
    // lets any text through, so a free text is reported here as the other coded fields are.
    if (ModeloDF == TModeloCTe::moCTeSimp && !TipoMedidaSimplificadoValido(q->tpMed))
      RegistrarAlerta("#259", "tpMed", "Tipo da Medida", dfe::kMsgConteudoInvalido);
    g->AppendChild(GerarCampo(tcDe4, "#260", "qCarga", 1, 15, 1, Valor(q->qCarga), "Quantidade"));
  }
  AlertarOcorrencias(infCarga.infQ.Count(), 990, "990", "#257", "infQ", "Informações de quantidades da Carga");
  if (VersaoDF != TVersaoCTe::ve200) {
    no->AppendChild(
        GerarCampo(tcDe2, "#250", "vCargaAverb", 1, 15, 0, Valor(infCarga.vCargaAverb), "Valor total da mercadoria"));
  }
  return no;
}

TCTeXmlNodes TCTeXmlWriter::GerarSeg() {
  const TSegCollection& lista = FCTe.infCTeNorm.seg;
  const bool moCTe = ModeloDF == TModeloCTe::moCTe;
  TCTeXmlNodes nos;
  nos.reserve(static_cast<size_t>(lista.Count()));
  for (const TSegCollectionItem* seg : lista) {
    TNode no = NovoElemento("seg");
    no->AppendChild(GerarCampo(tcStr, "#361", "respSeg", 1, 1, 1, RespSeguroCTeParaTexto(seg->respSeg),
                               "Responsável pelo Seguro"));
    no->AppendChild(GerarCampo(tcStr, "#362", "xSeg", 1, 30, 0, seg->xSeg, "Nome da Seguradora"));
    no->AppendChild(GerarCampo(tcStr, "#363", "nApol", 1, 20, 0, seg->nApol, "Número da Apólice"));
    if (moCTe) {
      no->AppendChild(GerarCampo(tcStr, "#364", "nAver", 1, 20, 0, seg->nAver, "Número da Averbação"));
      no->AppendChild(GerarCampo(tcDe2, "#365", "vCarga", 1, 15, 0, Valor(seg->vCarga),
                                 "Valor da mercadoria para efeito de averbação"));
    }
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 990, "990", "#360", "seg", "Informações de seguro da carga");
  return nos;
}

TCTeXmlNodes TCTeXmlWriter::GerarVeicNovos() {
  const TVeicNovosCollection& lista = FCTe.infCTeNorm.veicNovos;
  TCTeXmlNodes nos;
  nos.reserve(static_cast<size_t>(lista.Count()));
  for (const TVeicNovosCollectionItem* v : lista) {
    TNode no = NovoElemento("veicNovos");
    no->AppendChild(GerarCampo(tcStr, "#378", "chassi", 17, 17, 1, v->chassi, "Número do chassi"));
    no->AppendChild(GerarCampo(tcStr, "#379", "cCor", 1, 4, 1, v->cCor, "Cor do Veículo"));
    no->AppendChild(GerarCampo(tcStr, "#380", "xCor", 1, 40, 1, v->xCor, "Descrição da Cor"));
    no->AppendChild(GerarCampo(tcStr, "#381", "cMod", 1, 6, 1, v->cMod, "Modelo do Veículo"));
    no->AppendChild(GerarCampo(tcDe2, "#382", "vUnit", 1, 15, 1, Valor(v->vUnit), "Valor Unitário do Veículo"));
    no->AppendChild(GerarCampo(tcDe2, "#383", "vFrete", 1, 15, 1, Valor(v->vFrete), "Frete Unitário"));
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 990, "990", "#377", "veicNovos", "Veículos Novos");
  return nos;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarInfGlobalizado() {
  TNode no = NovoElemento("infGlobalizado");
  no->AppendChild(
      GerarCampo(tcStr, "#387", "xObs", 15, 256, 1, FCTe.infCTeNorm.infGlobalizado.xObs, "Observações Gerais"));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarInfServVinc() {
  const TInfCTeMultimodalCollection& lista = FCTe.infCTeNorm.infServVinc.infCTeMultimodal;
  if (lista.Count() == 0) return nullptr;
  TNode no = NovoElemento("infServVinc");
  for (const TInfCTeMultimodalCollectionItem* item : lista) {
    dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("infCTeMultimodal"));
    g->AppendChild(GerarCampo(tcStr, "#390", "chCTeMultimodal", 44, 44, 1, item->chCTeMultimodal,
                              "Chave do CT-e Multimodal"));
  }
  AlertarOcorrencias(lista.Count(), 999, "999", "#389", "infCTeMultimodal", "Informações do CT-e Multimodal");
  return no;
}

// ---- CT-e OS groups ------------------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarInfServico() {
  const TInfServico& s = FCTe.infCTeNorm.infServico;
  TNode no = NovoElemento("infServico");
  no->AppendChild(GerarCampo(tcStr, "#133", "xDescServ", 1, 30, 1, s.xDescServ, "Descrição do Serviço"));
  if (s.qCarga.ToDouble() > 0) {
    dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("infQ"));
    g->AppendChild(GerarCampo(tcDe4, "#135", "qCarga", 1, 15, 1, Valor(s.qCarga), "Quantidade de Carga"));
  }
  return no;
}

TCTeXmlNodes TCTeXmlWriter::GerarInfDocRef() {
  const TinfDocRefCollection& lista = FCTe.infCTeNorm.infDocRef;
  TCTeXmlNodes nos;
  nos.reserve(static_cast<size_t>(lista.Count()));
  for (const TinfDocRefCollectionItem* d : lista) {
    TNode no = NovoElemento("infDocRef");
    const std::string chBPe = Chave(d->chBPe);
    if (!d->chBPe.empty()) {
      no->AppendChild(GerarCampo(tcStr, "#137", "chBPe", 44, 44, 1, chBPe, "Chave do BP-e"));
    } else {
      no->AppendChild(GerarCampo(tcStr, "#137", "nDoc", 1, 20, 1, foundation::FiltrarDigitos(d->nDoc),
                                 "Número da Nota Fiscal"));
      no->AppendChild(GerarCampo(tcStr, "#138", "serie", 1, 3, 0, d->serie, "Série do Documento Fiscal"));
      no->AppendChild(GerarCampo(tcStr, "#139", "subserie", 1, 3, 0, d->subserie, "Série do Documento Fiscal"));
      no->AppendChild(GerarCampo(tcDat, "#140", "dEmi", 10, 10, 1, Data(d->dEmi), "Data de emissão"));
      no->AppendChild(GerarCampo(tcDe2, "#141", "vDoc", 1, 15, 0, Valor(d->vDoc), "Valor Total do DF-e"));
    }
    ValidarChave(chBPe, "#137", "chBPe", "Chave do BP-e");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 990, "990", "#136", "infDocRef", "Informações dos documentos referenciados");
  return nos;
}

TCTeXmlNodes TCTeXmlWriter::GerarInfGTVe() {
  const TinfGTVeCollection& lista = FCTe.infCTeNorm.infGTVe;
  TCTeXmlNodes nos;
  nos.reserve(static_cast<size_t>(lista.Count()));
  for (const TinfGTVeCollectionItem* gtve : lista) {
    TNode no = NovoElemento("infGTVe");
    no->AppendChild(GerarCampo(tcStr, "#390", "chCTe", 44, 44, 1, gtve->chCTe, "Chave do DFe"));
    for (const TinfGTVeCompCollectionItem* comp : gtve->Comp) {
      if (comp->vComp.ToDouble() == 0) continue;
      dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("Comp"));
      g->AppendChild(
          GerarCampo(tcStr, "#212", "tpComp", 1, 1, 1, ComponenteGTVeParaTexto(comp->tpComp), "Tipo de Componente"));
      g->AppendChild(GerarCampo(tcDe2, "#213", "vComp", 1, 15, 1, Valor(comp->vComp), "Valor do Componente"));
      g->AppendChild(GerarCampo(tcStr, "#213", "xComp", 1, 15, 0, comp->xComp, "Descrição do Componente"));
    }
    AlertarOcorrencias(gtve->Comp.Count(), 990, "990", "#211", "Comp");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 999, "999", "#", "infGTVe", "Informações do GTVe");
  return nos;
}

// ---- Complement and annulment --------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarInfCteComp() {
  if (FCTe.ide.tpCTe != TqzteTipoCTe::tcComplemento) return nullptr;
  TNode no = NovoElemento("infCteComp");
  const std::string chave = Chave(FCTe.infCteComp.chave);
  no->AppendChild(GerarCampo(tcStr, "#411", VersaoDF == TVersaoCTe::ve200 ? "chave" : "chCTe", 44, 44, 1, chave,
                             "Chave do DFe"));
  ValidarChave(chave, "#411", "chave");
  return no;
}

TCTeXmlNodes TCTeXmlWriter::GerarInfCteComp10() {
  const TInfCteCompCollection& lista = FCTe.infCteComp10;
  TCTeXmlNodes nos(static_cast<size_t>(lista.Count()));
  if (FCTe.ide.tpCTe != TqzteTipoCTe::tcComplemento) return nos;
  for (int i = 0; i < lista.Count(); ++i) {
    TNode no = NovoElemento("infCteComp");
    const std::string chave = Chave(lista[i]->chCTe);
    no->AppendChild(GerarCampo(tcStr, "#383", "chCTe", 44, 44, 1, chave, "Chave do DFe"));
    ValidarChave(chave, "#383", "chCTe");
    nos[static_cast<size_t>(i)] = std::move(no);
  }
  AlertarOcorrencias(lista.Count(), 10, "10", "#382", "infCteComp");
  return nos;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarInfCteAnu() {
  if (FCTe.ide.tpCTe != TqzteTipoCTe::tcAnulacao) return nullptr;
  TNode no = NovoElemento("infCteAnu");
  const std::string chave = Chave(FCTe.infCteAnu.chCTe);
  no->AppendChild(GerarCampo(tcStr, "#413", "chCte", 44, 44, 1, chave, "Chave do DFe"));
  ValidarChave(chave, "#413", "chCte");
  no->AppendChild(GerarCampo(tcDat, "#414", "dEmi", 10, 10, 1, Data(FCTe.infCteAnu.dEmi), "Data de emissão"));
  return no;
}

}  // namespace orvo::cte
