// cte/xml/cte_xml_writer_gtve.cpp — the groups of the GTV-e (the places of collection and of
// delivery and the detail of the values carried) and the deliveries of the simplified CT-e
// (det, with their places, values, components, NF-e keys and previous CT-e).
#include "cte/xml/cte_xml_writer.h"

#include "dfe/dfe_util.h"
#include "foundation/util_strings.h"

namespace orvo::cte {

using enum TOrvoTipoCampo;

namespace {

constexpr int kBrasil = 1058;

}  // namespace

// ---- GTV-e ---------------------------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarOrigem() { return GerarEnderGTVe("origem", FCTe.origem); }

TCTeXmlWriter::TNode TCTeXmlWriter::GerarDestino() { return GerarEnderGTVe("destino", FCTe.destino); }

// A place of the GTV-e; one without a street is left out.
TCTeXmlWriter::TNode TCTeXmlWriter::GerarEnderGTVe(const char* tag, const TEnderEmit& ender) {
  if (ender.xLgr.empty()) return nullptr;
  const TMunicipioUF m = NormatizarMunicipio(ender.cMun, ender.xMun, ender.UF, kBrasil);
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
  no->AppendChild(GerarCampo(tcStr, "126", "fone", 7, 12, 0, foundation::FiltrarDigitos(ender.fone), "Telefone"));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarDetGTV() {
  const TdetGTV& det = FCTe.detGTV;
  TNode no = NovoElemento("detGTV");
  for (const TinfEspecieCollectionItem* esp : det.infEspecie) {
    dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("infEspecie"));
    g->AppendChild(
        GerarCampo(tcStr, "#139", "tpEspecie", 1, 1, 1, EspecieCTeParaTexto(esp->tpEspecie), "Tipo de Espécie"));
    g->AppendChild(GerarCampo(tcDe2, "#140", "vEspecie", 1, 15, 1, esp->vEspecie, "Valor em Espécie"));
    g->AppendChild(GerarCampo(tcStr, "#141", "tpNumerario", 1, 1, 1, TipoNumerarioCTeParaTexto(esp->tpNumerario),
                              "Tipo de Numerário"));
    g->AppendChild(GerarCampo(tcStr, "#142", "xMoedaEstr", 2, 60, 0, esp->xMoedaEstr, "Nome da Moeda Estrangeira"));
  }
  AlertarOcorrencias(det.infEspecie.Count(), 999, "999", "#138", "infEspecie");
  no->AppendChild(GerarCampo(tcDe4, "#143", "qCarga", 1, 15, 1, det.qCarga, "Quantidade de Carga"));
  for (const TinfVeiculoCollectionItem* veic : det.infVeiculo) {
    dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("infVeiculo"));
    g->AppendChild(GerarCampo(tcStr, "#145", "placa", 1, 7, 1, veic->placa, "Placa do Veículo"));
    g->AppendChild(GerarCampo(tcStr, "#146", "UF", 2, 2, 0, veic->UF, "Sigla da UF"));
    g->AppendChild(GerarCampo(tcStr, "#147", "RNTRC", 8, 8, 0, veic->RNTRC,
                              "Registro Nacional de Transportadores Rodoviários de Carga"));
  }
  AlertarOcorrencias(det.infVeiculo.Count(), 999, "999", "#148", "infVeiculo");
  return no;
}

// ---- Simplified CT-e -------------------------------------------------------------------------------

TCTeXmlNodes TCTeXmlWriter::GerarDet() {
  const TdetCollection& lista = FCTe.det;
  TCTeXmlNodes nos;
  nos.reserve(static_cast<size_t>(lista.Count()));
  for (int i = 0; i < lista.Count(); ++i) {
    const TdetCollectionItem& det = *lista[i];
    TNode no = NovoElemento("det");
    no->SetAttribute("nItem", std::to_string(i + 1));
    no->AppendChild(GerarCampo(tcInt, "#027", "cMunIni", 7, 7, 1, det.cMunIni,
                               "Código do Município onde o CT-e está sendo emitido"));
    if (!dfe::CodigoMunicipioValido(det.cMunIni)) {
      RegistrarAlerta("#027", "cMunIni", "Código do Município onde o CT-e está sendo emitido",
                      dfe::kMsgConteudoInvalido);
    }
    no->AppendChild(GerarCampo(tcStr, "#028", "xMunIni", 2, 60, 1, det.xMunIni, "Nome do município"));
    no->AppendChild(GerarCampo(tcInt, "#030", "cMunFim", 7, 7, 1, det.cMunFim,
                               "Código do Município onde o CT-e está sendo emitido"));
    if (!dfe::CodigoMunicipioValido(det.cMunFim)) {
      RegistrarAlerta("#030", "cMunFim", "Código do Município onde o CT-e está sendo emitido",
                      dfe::kMsgConteudoInvalido);
    }
    no->AppendChild(GerarCampo(tcStr, "#031", "xMunFim", 2, 60, 1, det.xMunFim, "Nome do município"));
    no->AppendChild(
        GerarCampo(tcDe2, "#209", "vPrest", 1, 15, 1, Valor(det.vPrest), "Valor total da prestação do serviço"));
    no->AppendChild(GerarCampo(tcDe2, "#210", "vRec", 1, 15, 1, Valor(det.vRec), "Valor a Receber"));
    Anexar(*no, GerarComp(det.Comp));
    Anexar(*no, GerarInfNFe(det.infNFe));
    for (const TinfDocAntCollectionItem* ant : det.infdocAnt) no->AppendChild(GerarInfDocAnt(*ant));
    AlertarOcorrencias(det.infdocAnt.Count(), 990, "990", "#345", "infDocAnt", "Emissor do documento anterior");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 999, "999", "#148", "det");
  return nos;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarInfDocAnt(const TinfDocAntCollectionItem& doc) {
  TNode no = NovoElemento("infDocAnt");
  const std::string chCTe = Chave(doc.chCTe);
  no->AppendChild(GerarCampo(tcStr, "#298", "chCTe", 44, 44, 1, chCTe, "Chave de acesso das NF-e referenciadas"));
  ValidarChave(chCTe, "#298", "chCTe");
  no->AppendChild(
      GerarCampo(tcStr, "#349", "tpPrest", 1, 1, 1, TipoPrestacaoCTeParaTexto(doc.tpPrest), "Tipo de Prestação"));
  for (const TinfNFeTranspParcialCollectionItem* parcial : doc.infNFeTranspParcial) {
    const std::string chNFe = Chave(parcial->chNFe);
    no->AppendChild(NovoElemento("infNFeTranspParcial"))
        ->AppendChild(
            GerarCampo(tcStr, "#298", "chNFe", 44, 44, 1, chNFe, "Chave de acesso das NF-e referenciadas"));
    ValidarChave(chNFe, "#298", "chNFe");
  }
  AlertarOcorrencias(doc.infNFeTranspParcial.Count(), 999, "999", "#351", "infNFeTranspParcial",
                     "Documentos de transporte anterior");
  return no;
}

}  // namespace orvo::cte
