// nfe/events/nfe_evento_test_support.h — what the event tests share: a filled event of every
// type the request writer knows, signing each event of a written batch with the test PKI,
// and the two-stage schema check of a request (the envelope, then each detail on its own).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dfe/dfe_util.h"
#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/xml_document.h"
#include "nfe/events/nfe_env_evento.h"
#include "nfe/events/nfe_evento_grupos.h"
#include "tests/support/test_support.h"

namespace orvo::nfe::teste {

using enum TOrvoTipoEvento;

inline constexpr const char* kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
inline constexpr const char* kCNPJEmpresa = "11222333000181";  // the test PKI's company

// A valid access key of the test company.
inline std::string Chave(int modelo = 55, int serie = 1, std::string_view documento = kCNPJEmpresa) {
  return dfe::MontarChaveDeAcesso(35, rtl::EncodeDate(2025, 3, 1), documento, serie, 123, 1, 12345678, modelo);
}

inline std::filesystem::path PastaDeSchemas() {
  return testing::SharedDataDir() / "schemas" / "nfe" / "PL_010_V1.30_full";
}

// Every event type the writer gives a detail to; the EPEC of an NFC-e is its own case.
inline const std::vector<TOrvoTipoEvento>& TiposComDetalhe() {
  static const std::vector<TOrvoTipoEvento> tipos{
      teCCe, teCancelamento, teManifDestConfirmacao, teManifDestCiencia, teManifDestDesconhecimento,
      teManifDestOperNaoRealizada, teEPECNFe, tePedProrrog1, tePedProrrog2, teCanPedProrrog1, teCanPedProrrog2,
      teCancSubst, teComprEntregaNFe, teCancComprEntregaNFe, teAtorInteressadoNFe, teInsucessoEntregaNFe,
      teCancInsucessoEntregaNFe, teConcFinanceira, teCancConcFinanceira, teAtualizacaoDataPrevisaoEntrega,
      teCancGenerico, tePagIntegLibCredPresAdq, teImporALCZFM, tePerecPerdaRouboFurtoTranspContratFornec,
      teFornecNaoRealizPagAntec, teSolicApropCredPres, teDestItemConsPessoal,
      tePerecPerdaRouboFurtoTranspContratAqu, teAceiteDebitoApuracaoNotaCredito, teImobilizacaoItem,
      teSolicApropCredCombustivel, teSolicApropCredBensServicos, teManifPedTransfCredIBSSucessao,
      teManifPedTransfCredCBSSucessao};
  return tipos;
}

// An event of the type with every field its layout needs, valid against its schema. Item
// numbers are not consecutive, so a reader that numbers items by position shows.
inline void PreencherEvento(TInfEvento& e, TOrvoTipoEvento tipo, int modelo = 55) {
  e.tpEvento = tipo;
  e.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  e.CNPJ = kCNPJEmpresa;
  e.chNFe = Chave(modelo);
  e.dhEvento = rtl::EncodeDateTime(2025, 3, 7, 14, 5, 9, 0);
  e.nSeqEvento = 1;
  TDetEvento& d = e.detEvento;
  d.cOrgaoAutor = 35;
  d.verAplic = "Orvo 1.0";
  d.tpAutor = TqzdTipoAutor::taEmpresaEmitente;
  const auto dataHora = rtl::EncodeDateTime(2025, 3, 6, 10, 0, 0, 0);
  switch (tipo) {
    case teCCe:
      d.xCorrecao = "Endereço de entrega: Rua das Acácias, 100";
      d.SetxCondUso("");
      break;
    case teCancelamento:
      d.nProt = "135250000012345";
      d.xJust = "Pedido cancelado pelo cliente";
      break;
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada:
      e.SetcOrgao(91);
      d.xJust = "Mercadoria não encomendada por nós";
      break;
    case teEPECNFe:
      d.dhEmi = dataHora;
      d.tpNF = TTipoNFe::tnSaida;
      d.IE = "110042490114";
      d.dest.UF = "SP";
      d.dest.CNPJCPF = "11144477735";
      d.dest.IE = modelo == 55 ? "110042490114" : "";
      d.vNF = 1500.5;
      d.vICMS = 270.09;
      d.vST = modelo == 55 ? 12.3 : 0;
      break;
    case tePedProrrog1:
    case tePedProrrog2:
      d.nProt = "135250000012345";
      for (int numero : {3, 7}) {
        TitemPedidoCollectionItem* item = d.itemPedido.New();
        item->numItem = numero;
        item->qtdeItem = numero * 2;
      }
      break;
    case teCanPedProrrog1:
    case teCanPedProrrog2:
      d.idPedidoCancelado = "ID111500" + Chave() + "01";
      d.nProt = "135250000012345";
      break;
    case teCancSubst:
      d.nProt = "135250000012345";
      d.xJust = "Substituída por outra nota";
      d.chNFeRef = Chave(65, 2);
      e.chNFe = Chave(65);
      break;
    case teComprEntregaNFe:
      d.dhEntrega = dataHora;
      d.nDoc = "12345678";
      d.xNome = "José da Silva";
      d.latGPS = -23.550520;
      d.longGPS = -46.633308;
      d.hashComprovante = "Qk1EZXNjcmV2ZUhhc2hCYXNlNjQ=";
      d.dhHashComprovante = dataHora;
      break;
    case teCancComprEntregaNFe:
    case teCancInsucessoEntregaNFe:
    case teCancConcFinanceira:
      d.nProtEvento = "135250000054321";
      break;
    case teAtorInteressadoNFe:
      d.autXML.New()->CNPJCPF = "88880563000162";
      d.tpAutorizacao = TAutorizacao::taPermite;
      break;
    case teInsucessoEntregaNFe:
      d.dhTentativaEntrega = dataHora;
      d.nTentativa = 2;
      d.tpMotivo = TtpMotivo::tmOutro;
      d.xJustMotivo = "Destinatário mudou-se sem deixar endereço";
      d.latGPS = -23.5;
      d.longGPS = -46.6;
      d.hashTentativaEntrega = "QUJDREVGR0hJSktMTU5PUFFSU1Q=";  // 20 bytes
      d.dhHashTentativaEntrega = dataHora;
      d.UF = "SP";
      break;
    case teConcFinanceira: {
      TdetPagCollectionItem* pag = d.detPag.New();
      pag->tPag = TqzdFormaPagamento::fpCartaoCredito;
      pag->vPag = 99.9;
      pag->dPag = rtl::EncodeDate(2025, 3, 6);
      pag->CNPJPag = kCNPJEmpresa;
      pag->UFPag = "SP";
      pag->tBand = TqzdBandeiraCartao::bcVisa;
      pag->cAut = "A1B2C3";
      pag->CNPJReceb = "88880563000162";
      pag->UFReceb = "RJ";
      break;
    }
    case teAtualizacaoDataPrevisaoEntrega: d.dPrevEntrega = rtl::EncodeDate(2025, 4, 1); break;
    case teCancGenerico:
      d.tpEventoAut = "211120";
      d.nProtEvento = "135250000054321";
      break;
    case teImporALCZFM: {
      auto* item = d.gConsumoZFM.New();
      item->nItem = 4;
      item->vIBS = 10.5;
      item->vCBS = 20.25;
      item->gControleEstoque.qtde = 3.125;
      item->gControleEstoque.unidade = "UN";
      break;
    }
    case tePerecPerdaRouboFurtoTranspContratFornec: {
      auto* item = d.gPerecimentoForn.New();
      item->nItem = 2;
      item->vIBS = 1;
      item->vCBS = 2;
      item->gControleEstoque.qPerecimento = 5;
      item->gControleEstoque.uPerecimento = "KG";
      item->gControleEstoque.vIBS = 0.5;
      item->gControleEstoque.vCBS = 0.75;
      break;
    }
    case teFornecNaoRealizPagAntec: {
      auto* item = d.gItemNaoFornecido.New();
      item->nItem = 9;
      item->vIBS = 3;
      item->vCBS = 4;
      item->gControleEstoque.qNaoFornecida = 1.5;
      item->gControleEstoque.uNaoFornecida = "CX";
      break;
    }
    case teSolicApropCredPres: {
      d.tpAutor = TqzdTipoAutor::taEmpresaEmitente;
      for (int numero : {5, 9}) {
        auto* item = d.gCredPres.New();
        item->nItem = numero;
        item->vBC = 100;
        item->gCBS.cCredPres = TcCredPres::cp01;
        item->gCBS.pCredPres = 1.5;
        item->gCBS.vCredPres = 1.5;
      }
      d.gCredPres.Items(1)->gIBS.cCredPres = TcCredPres::cp13;
      d.gCredPres.Items(1)->gIBS.pCredPres = 2;
      d.gCredPres.Items(1)->gIBS.vCredPres = 2;
      break;
    }
    case teDestItemConsPessoal: {
      auto* item = d.gConsumo.New();
      item->nItem = 12;
      item->vIBS = 7;
      item->vCBS = 8;
      item->gControleEstoque.qConsumo = 2;
      item->gControleEstoque.uConsumo = "UN";
      item->DFeReferenciado.chaveAcesso = Chave(55, 3);
      item->DFeReferenciado.nItem = 12;
      break;
    }
    case tePerecPerdaRouboFurtoTranspContratAqu:
    case teImobilizacaoItem:
    case teSolicApropCredCombustivel: {
      d.tpAutor = TqzdTipoAutor::taEmpresaDestinataria;
      const auto preencher = [&](const auto& grupo, double quantidade, const char* unidade) {
        auto* item = (d.*grupo.lista).New();
        item->nItem = 6;
        item->vIBS = 1.1;
        item->vCBS = 2.2;
        item->gControleEstoque.*grupo.quantidade = quantidade;
        item->gControleEstoque.*grupo.unidade = unidade;
      };
      if (tipo == tePerecPerdaRouboFurtoTranspContratAqu) preencher(detail::kGrupoPerecimento, 4, "KG");
      if (tipo == teImobilizacaoItem) preencher(detail::kGrupoImobilizacao, 1, "UN");
      if (tipo == teSolicApropCredCombustivel) preencher(detail::kGrupoConsumoComb, 40.1234, "L");
      break;
    }
    case teAceiteDebitoApuracaoNotaCredito:
      d.tpAutor = TqzdTipoAutor::taEmpresaDestinataria;
      d.indAceitacao = dfe::TIndAceitacao::iaAceite;
      break;
    case teSolicApropCredBensServicos:
      d.tpAutor = TqzdTipoAutor::taEmpresaDestinataria;
      for (int numero : {1, 3}) {
        auto* item = d.gCredito.New();
        item->nItem = numero;
        item->vCredIBS = 10 * numero;
        item->vCredCBS = 20 * numero;
      }
      break;
    case teManifPedTransfCredIBSSucessao:
    case teManifPedTransfCredCBSSucessao:
      d.tpAutor = TqzdTipoAutor::taEmpresaSucessora;
      d.indAceitacao = dfe::TIndAceitacao::iaAceite;
      break;
    default: break;
  }
}

// The schema file of the event's detail.
inline std::string SchemaDoDetalhe(const TInfEvento& e) {
  std::string nome = "e" + e.TipoEvento();
  if (e.tpEvento == teEPECNFe && dfe::ModeloDaChave(e.chNFe) == "65") nome += "NFCe";
  return (PastaDeSchemas() / (nome + "_v1.00.xsd")).string();
}

// The text of each element of the name in the XML text, with its tags.
inline std::vector<std::string> Elementos(const std::string& xml, const std::string& tag) {
  std::vector<std::string> achados;
  const std::string abre = "<" + tag;
  const std::string fecha = "</" + tag + ">";
  for (size_t p = xml.find(abre); p != std::string::npos; p = xml.find(abre, p + 1)) {
    const char seguinte = xml[p + abre.size()];
    if (seguinte != ' ' && seguinte != '>') continue;
    const size_t fim = xml.find(fecha, p);
    if (fim == std::string::npos) break;
    achados.push_back(xml.substr(p, fim + fecha.size() - p));
  }
  return achados;
}

}  // namespace orvo::nfe::teste
