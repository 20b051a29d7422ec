// tests/textos_evento_test.cpp — the texts of the event types of the NF-e, CT-e and MDF-e
// families, every type of the shared event enumeration through each family's event model: the
// six-digit code, the text written into descEvento and the printed name. The expected values are
// the documents' published tables, written out here; where a family's official schema package
// fixes the descEvento of a type, the schema must list the expected text too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cte/messages/cte_evento_class.h"
#include "mdfe/messages/mdfe_evento_class.h"
#include "nfe/events/nfe_evento_class.h"
#include "tests/support/test_support.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
using dfe::TOrvoTipoEvento;
using enum TOrvoTipoEvento;

// One type of a family's table: descEvento, the printed name, and the schema of the family's
// package that fixes descEvento (nullptr where the package has none for it).
struct TTextos {
  TOrvoTipoEvento tipo;
  std::string_view descricao;
  std::string_view titulo;
  const char* esquema;
};

// The event codes (tpEvento) of every type of the enumeration, in value order.
const std::map<TOrvoTipoEvento, std::string_view> kCodigos = {
    {teNaoMapeado, "-99999"},
    {teCCe, "110110"},
    {teCancelamento, "110111"},
    {teManifDestConfirmacao, "210200"},
    {teManifDestCiencia, "210210"},
    {teManifDestDesconhecimento, "210220"},
    {teManifDestOperNaoRealizada, "210240"},
    {teEncerramento, "110112"},
    {teEPEC, "110113"},
    {teInclusaoCondutor, "110114"},
    {teMultiModal, "110160"},
    {teRegistroPassagem, "310620"},
    {teRegistroPassagemBRId, "510620"},
    {teEPECNFe, "110140"},
    {teRegistroCTe, "610600"},
    {teRegistroPassagemNFeCancelado, "610501"},
    {teRegistroPassagemNFeRFID, "610550"},
    {teCTeCancelado, "610601"},
    {teMDFeCancelado, "610611"},
    {teVistoriaSuframa, "990900"},
    {tePedProrrog1, "111500"},
    {tePedProrrog2, "111501"},
    {teCanPedProrrog1, "111502"},
    {teCanPedProrrog2, "111503"},
    {teEventoFiscoPP1, "411500"},
    {teEventoFiscoPP2, "411501"},
    {teEventoFiscoCPP1, "411502"},
    {teEventoFiscoCPP2, "411503"},
    {teRegistroPassagemNFe, "610500"},
    {teConfInternalizacao, "990910"},
    {teCTeAutorizado, "000000"},
    {teMDFeAutorizado, "610610"},
    {tePrestDesacordo, "610110"},
    {teGTV, "110170"},
    {teMDFeAutorizado2, "310610"},
    {teNaoEmbarque, "110115"},
    {teMDFeCancelado2, "310611"},
    {teMDFeAutorizadoComCTe, "610614"},
    {teRegPasNfeProMDFe, "610510"},
    {teRegPasNfeProMDFeCte, "610514"},
    {teRegPasAutMDFeComCte, "610554"},
    {teCancelamentoMDFeAutComCTe, "610615"},
    {teAverbacaoExportacao, "790700"},
    {teAutCteComplementar, "240130"},
    {teCancCteComplementar, "240131"},
    {teCTeSubstituicao, "240140"},
    {teCTeAnulacao, "240150"},
    {teLiberacaoEPEC, "240160"},
    {teLiberacaoPrazoCanc, "240170"},
    {teAutorizadoRedespacho, "440130"},
    {teautorizadoRedespIntermed, "440140"},
    {teAutorizadoSubcontratacao, "440150"},
    {teautorizadoServMultimodal, "440160"},
    {teCancSubst, "110112"},
    {teAlteracaoPoltrona, "110116"},
    {teComprEntrega, "110180"},
    {teCancComprEntrega, "110181"},
    {teInclusaoDFe, "110115"},
    {teAutorizadoSubstituicao, "240140"},
    {teAutorizadoAjuste, "240150"},
    {teLiberacaoPrazoCancelado, "240170"},
    {tePagamentoOperacao, "110116"},
    {teExcessoBagagem, "110117"},
    {teEncerramentoFisco, "310112"},
    {teComprEntregaNFe, "110130"},
    {teCancComprEntregaNFe, "110131"},
    {teAtorInteressadoNFe, "110150"},
    {teComprEntregaCTe, "610130"},
    {teCancComprEntregaCTe, "610131"},
    {teConfirmaServMDFe, "110117"},
    {teAlteracaoPagtoServMDFe, "110118"},
    {teCancPrestDesacordo, "610111"},
    {teInsucessoEntregaCTe, "110190"},
    {teCancInsucessoEntregaCTe, "110191"},
    {teInsucessoEntregaNFe, "110192"},
    {teCancInsucessoEntregaNFe, "110193"},
    {teConcFinanceira, "110750"},
    {teCancConcFinanceira, "110751"},
    {teRegistroPassagemMDFe, "510630"},
    {teCancGenerico, "110001"},
    {tePagIntegLibCredPresAdq, "112110"},
    {teImporALCZFM, "112120"},
    {tePerecPerdaRouboFurtoTranspContratFornec, "112130"},
    {teFornecNaoRealizPagAntec, "112140"},
    {teSolicApropCredPres, "211110"},
    {teDestItemConsPessoal, "211120"},
    {tePerecPerdaRouboFurtoTranspContratAqu, "211124"},
    {teAceiteDebitoApuracaoNotaCredito, "211128"},
    {teImobilizacaoItem, "211130"},
    {teSolicApropCredCombustivel, "211140"},
    {teSolicApropCredBensServicos, "211150"},
    {teManifPedTransfCredIBSSucessao, "212110"},
    {teManifPedTransfCredCBSSucessao, "212120"},
    {teAtualizacaoDataPrevisaoEntrega, "112150"},
    {teVinculoPgto, "110300"},
    {teCancVinculoPgto, "110301"},
};

// The NF-e's table.
const std::vector<TTextos> kTextosNFe = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA", "e110110_v1.00.xsd"},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DE NF-e", "e110111_v1.00.xsd"},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO", "e210200_v1.00.xsd"},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO", "e210210_v1.00.xsd"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO", "e210220_v1.00.xsd"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA", "e210240_v1.00.xsd"},
    {teEncerramento, "Encerramento", "ENCERRAMENTO", nullptr},
    {teEPEC, "EPEC", "EPEC", nullptr},
    {teEPECNFe, "EPEC", "EPEC", "e110140_v1.00.xsd"},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR", nullptr},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL", nullptr},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM", nullptr},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId", nullptr},
    {teRegistroCTe, "CT-e Autorizado para NF-e", "CT-e Autorizado para NF-e", nullptr},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", "Registro de Passagem para NF-e Cancelado", nullptr},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", "Registro de Passagem para NF-e RFID", nullptr},
    {teCTeCancelado, "CT-e Cancelado", "CT-e Cancelado", nullptr},
    {teMDFeCancelado, "MDF-e Cancelado", "MDF-e Cancelado", nullptr},
    {teMDFeCancelado2, "MDF-e Cancelado", "MDF-e Cancelado", nullptr},
    {teVistoriaSuframa, "Vistoria SUFRAMA", "Vistoria SUFRAMA", "e990900_v1.00.xsd"},
    {tePedProrrog1, "Pedido de Prorrogacao", "Pedido de Prorrogacao", "e111500_v1.00.xsd"},
    {tePedProrrog2, "Pedido de Prorrogacao", "Pedido de Prorrogacao", "e111501_v1.00.xsd"},
    {teCanPedProrrog1, "Cancelamento de Pedido de Prorrogacao", "Cancelamento de Pedido de Prorrogacao", "e111502_v1.00.xsd"},
    {teCanPedProrrog2, "Cancelamento de Pedido de Prorrogacao", "Cancelamento de Pedido de Prorrogacao", "e111503_v1.00.xsd"},
    {teEventoFiscoPP1, "Evento Fisco", "Evento Fisco", nullptr},
    {teEventoFiscoPP2, "Evento Fisco", "Evento Fisco", nullptr},
    {teEventoFiscoCPP1, "Evento Fisco", "Evento Fisco", nullptr},
    {teEventoFiscoCPP2, "Evento Fisco", "Evento Fisco", nullptr},
    {teRegistroPassagemNFe, "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e", nullptr},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", "e990910_v1.00.xsd"},
    {teCTeAutorizado, "CT-e Autorizado", "CT-e Autorizado", nullptr},
    {teMDFeAutorizado, "MDF-e Autorizado", "MDF-e Autorizado", nullptr},
    {teMDFeAutorizado2, "MDF-e Autorizado", "MDF-e Autorizado", nullptr},
    {teCancSubst, "Cancelamento por substituicao", "Cancelamento por substituicao", "e110112_v1.00.xsd"},
    {teComprEntrega, "Comprovante de Entrega do CT-e", "Comprovante de Entrega do CT-e", nullptr},
    {teComprEntregaNFe, "Comprovante de Entrega da NF-e", "Comprovante de Entrega da NF-e", "e110130_v1.00.xsd"},
    {teCancComprEntregaNFe, "Cancelamento Comprovante de Entrega da NF-e", "Cancelamento Comprovante de Entrega da NF-e", "e110131_v1.00.xsd"},
    {teAtorInteressadoNFe, "Ator interessado na NF-e", "Ator interessado na NF-e", "e110150_v1.00.xsd"},
    {teInsucessoEntregaNFe, "Insucesso na Entrega da NF-e", "Insucesso na Entrega da NF-e", "e110192_v1.00.xsd"},
    {teCancInsucessoEntregaNFe, "Cancelamento Insucesso na Entrega da NF-e", "Cancelamento Insucesso na Entrega da NF-e", "e110193_v1.00.xsd"},
    {teConcFinanceira, "ECONF", "ECONF", "e110750_v1.00.xsd"},
    {teCancConcFinanceira, "Cancelamento Conciliação Financeira", "Cancelamento Conciliação Financeira", "e110751_v1.00.xsd"},
    {teCancGenerico, "Cancelamento de Evento", "Evento de Cancelamento", "e110001_v1.00.xsd"},
    {tePagIntegLibCredPresAdq, "Informação de efetivo pagamento integral para liberar crédito presumido do adquirente", "Informação de efetivo pagamento integral para liberar crédito presumido do adquirente", "e112110_v1.00.xsd"},
    {teImporALCZFM, "Importação em ALC/ZFM não convertida em isenção", "Importação em ALC/ZFM não convertida em isenção", "e112120_v1.00.xsd"},
    {tePerecPerdaRouboFurtoTranspContratFornec, "Perecimento, perda, roubo ou furto durante o transporte contratado pelo fornecedor", "Perecimento, perda, roubo ou furto durante o transporte contratado pelo fornecedor", "e112130_v1.00.xsd"},
    {teFornecNaoRealizPagAntec, "Fornecimento não realizado com pagamento antecipado", "Fornecimento não realizado com pagamento antecipado", "e112140_v1.00.xsd"},
    {teSolicApropCredPres, "Solicitação de Apropriação de crédito presumido", "Solicitação de Apropriação de crédito presumido", "e211110_v1.00.xsd"},
    {teDestItemConsPessoal, "Destinação de item para consumo pessoal", "Destinação de item para consumo pessoal", "e211120_v1.00.xsd"},
    {tePerecPerdaRouboFurtoTranspContratAqu, "Perecimento, perda, roubo ou furto durante o transporte contratado pelo adquirente", "Perecimento, perda, roubo ou furto durante o transporte contratado pelo adquirente", "e211124_v1.00.xsd"},
    {teAceiteDebitoApuracaoNotaCredito, "Aceite de débito na apuração por emissão de nota de crédito", "Aceite de débito na apuração por emissão de nota de crédito", "e211128_v1.00.xsd"},
    {teImobilizacaoItem, "Imobilização de Item", "Imobilização de Item", "e211130_v1.00.xsd"},
    {teSolicApropCredCombustivel, "Solicitação de Apropriação de Crédito de Combustível", "Solicitação de Apropriação de Crédito de Combustível", "e211140_v1.00.xsd"},
    {teSolicApropCredBensServicos, "Solicitação de Apropriação de Crédito para bens e serviços que dependem de atividade do adquirente", "Solicitação de Apropriação de Crédito para bens e serviços que dependem de atividade do adquirente", "e211150_v1.00.xsd"},
    {teManifPedTransfCredIBSSucessao, "Manifestação sobre Pedido de Transferência de Crédito de IBS em Operação de Sucessão", "Manifestação sobre Pedido de Transferência de Crédito de IBS em Operação de Sucessão", "e212110_v1.00.xsd"},
    {teManifPedTransfCredCBSSucessao, "Manifestação sobre Pedido de Transferência de Crédito de CBS em Operação de Sucessão", "Manifestação sobre Pedido de Transferência de Crédito de CBS em Operação de Sucessão", "e212120_v1.00.xsd"},
    {teAtualizacaoDataPrevisaoEntrega, "Atualização da Data de Previsão de Entrega", "Atualização da Data de Previsão de Entrega", "e112150_v1.00.xsd"},
};

// The CT-e's table.
const std::vector<TTextos> kTextosCTe = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA", "evCCeCTe_v4.00.xsd"},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DO CT-e", "evCancCTe_v4.00.xsd"},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO", nullptr},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO", nullptr},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO", nullptr},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA", nullptr},
    {teEncerramento, "Encerramento", "ENCERRAMENTO", nullptr},
    {teEPEC, "EPEC", "EPEC", "evEPECCTe_v4.00.xsd"},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR", nullptr},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL", "evRegMultimodal_v4.00.xsd"},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM", nullptr},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId", nullptr},
    {teEPECNFe, "EPEC", "EPEC", nullptr},
    {teRegistroCTe, "CT-e Autorizado para NF-e", "CT-e Autorizado para NF-e", nullptr},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", "Registro de Passagem para NF-e Cancelado", nullptr},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", "Registro de Passagem para NF-e RFID", nullptr},
    {teCTeCancelado, "CT-e Cancelado", "CT-e Cancelado", nullptr},
    {teMDFeCancelado, "MDF-e Cancelado", "MDF-e Cancelado", nullptr},
    {teMDFeCancelado2, "MDF-e Cancelado", "MDF-e Cancelado", nullptr},
    {teVistoriaSuframa, "Vistoria SUFRAMA", "Vistoria SUFRAMA", nullptr},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", nullptr},
    {teCTeAutorizado, "CT-e Autorizado", "CT-e Autorizado", nullptr},
    {teMDFeAutorizado, "MDF-e Autorizado", "MDF-e Autorizado", nullptr},
    {teMDFeAutorizado2, "MDF-e Autorizado", "MDF-e Autorizado", nullptr},
    {tePrestDesacordo, "Prestacao do Servico em Desacordo", "Prestação do Serviço em Desacordo", "evPrestDesacordo_v4.00.xsd"},
    {teGTV, "Informacoes da GTV", "Informações da GTV", "evGTV_v4.00.xsd"},
    {teAutCteComplementar, "Autorizado CTe Complemetnar", "Autorizado CTe Complementar", nullptr},
    {teCancCteComplementar, "Cancelado CTe Complementar", "Cancelado CTe Complementar", nullptr},
    {teCTeSubstituicao, "CTe de Substituicao", "CTe de Substituicao", nullptr},
    {teCTeAnulacao, "CTe de Anulacao", "CTe de Anulacao", nullptr},
    {teLiberacaoEPEC, "Liberacao de EPEC", "Liberacao de EPEC", nullptr},
    {teLiberacaoPrazoCanc, "Liberacao Prazo Cancelamento", "Liberacao Prazo Cancelamento", nullptr},
    {teAutorizadoRedespacho, "Autorizado Redespacho", "Autorizado Redespacho", nullptr},
    {teautorizadoRedespIntermed, "Autorizado Redespacho Intermediario", "Autorizado Redespacho Intermediario", nullptr},
    {teAutorizadoSubcontratacao, "Autorizado Subcontratacao", "Autorizado Subcontratacao", nullptr},
    {teautorizadoServMultimodal, "Autorizado Servico Vinculado Multimodal", "Autorizado Servico Vinculado Multimodal", nullptr},
    {teComprEntrega, "Comprovante de Entrega do CT-e", "Comprovante de Entrega do CT-e", "evCECTe_v4.00.xsd"},
    {teCancComprEntrega, "Cancelamento do Comprovante de Entrega do CT-e", "Cancelamento do Comprovante de Entrega do CT-e", "evCancCECTe_v4.00.xsd"},
    {teCancPrestDesacordo, "Cancelamento Prestacao do Servico em Desacordo", "Cancelamento Prestacao do Servico em Desacordo", "evCancPrestDesacordo_v4.00.xsd"},
    {teInsucessoEntregaCTe, "Insucesso na Entrega do CT-e", "Insucesso na Entrega do CT-e", "evIECTe_v4.00.xsd"},
    {teCancInsucessoEntregaCTe, "Cancelamento do Insucesso de Entrega do CT-e", "Cancelamento do Insucesso de Entrega do CT-e", "evCancIECTe_v4.00.xsd"},
    {teVinculoPgto, "Vinculacao do Pagamento", "Vinculacao do Pagamento", "evVincPgto_v4.00.xsd"},
    {teCancVinculoPgto, "Cancelamento da vinculacao do pagamento", "Cancelamento da vinculacao do pagamento", "evCancVincPgto_v4.00.xsd"},
};

// The MDF-e's table.
const std::vector<TTextos> kTextosMDFe = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA", nullptr},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DO MDF-e", "evCancMDFe_v3.00.xsd"},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO", nullptr},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO", nullptr},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO", nullptr},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA", nullptr},
    {teEncerramento, "Encerramento", "ENCERRAMENTO", "evEncMDFe_v3.00.xsd"},
    {teEPEC, "EPEC", "EPEC", nullptr},
    {teEPECNFe, "EPEC", "EPEC", nullptr},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR", "evIncCondutorMDFe_v3.00.xsd"},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL", nullptr},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM", nullptr},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId", nullptr},
    {teRegistroCTe, "CT-e Autorizado para NF-e", "CT-e Autorizado para NF-e", nullptr},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", "Registro de Passagem para NF-e Cancelado", nullptr},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", "Registro de Passagem para NF-e RFID", nullptr},
    {teCTeCancelado, "CT-e Cancelado", "CT-e Cancelado", nullptr},
    {teMDFeCancelado, "MDF-e Cancelado", "MDF-e Cancelado", nullptr},
    {teMDFeCancelado2, "MDF-e Cancelado", "MDF-e Cancelado", nullptr},
    {teVistoriaSuframa, "Vistoria SUFRAMA", "Vistoria SUFRAMA", nullptr},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", nullptr},
    {teCTeAutorizado, "CT-e Autorizado", "CT-e Autorizado", nullptr},
    {teMDFeAutorizado, "MDF-e Autorizado", "MDF-e Autorizado", nullptr},
    {teMDFeAutorizado2, "MDF-e Autorizado", "MDF-e Autorizado", nullptr},
    {teInclusaoDFe, "Inclusao DF-e", "INCLUSAO DF-e", "evInclusaoDFeMDFe_v3.00.xsd"},
    {tePagamentoOperacao, "Pagamento Operacao MDF-e", "Pagamento Operacao MDF-e", "evPagtoOperMDFe_v3.00.xsd"},
    {teEncerramentoFisco, "Encerramento Fisco", "ENCERRAMENTO FISCO", nullptr},
    {teConfirmaServMDFe, "Confirmacao Servico Transporte", "Confirmacao Servico Transporte", "evConfirmaServMDFe_v3.00.xsd"},
    {teAlteracaoPagtoServMDFe, "Alteracao Pagamento Servico MDFe", "Alteracao Pagamento Servico MDFe", "evAlteracaoPagtoServMDFe_v3.00.xsd"},
};

// The values the descEvento element of a schema admits (its enumeration).
std::vector<std::string> DescricoesDoEsquema(const fs::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  std::stringstream texto;
  texto << entrada.rdbuf();
  const std::string xsd = texto.str();
  const auto inicio = xsd.find("name=\"descEvento\"");
  if (inicio == std::string::npos) return {};
  const auto fim = xsd.find("</xs:element>", inicio);
  std::vector<std::string> valores;
  const std::string marca = "<xs:enumeration value=\"";
  for (auto i = xsd.find(marca, inicio); i < fim; i = xsd.find(marca, i)) {
    i += marca.size();
    valores.push_back(xsd.substr(i, xsd.find('"', i) - i));
  }
  return valores;
}

// Every type of the enumeration through the family's event model: the types of its table give
// their texts, every other type the empty description and "Não Definido"; every type its code.
template <class TInfEvento>
void ConferirFamilia(const std::vector<TTextos>& textos, const fs::path& pacote) {
  std::map<TOrvoTipoEvento, const TTextos*> daFamilia;
  for (const TTextos& t : textos) daFamilia[t.tipo] = &t;
  ASSERT_EQ(daFamilia.size(), textos.size()) << "a type listed twice";
  for (const auto& [tipo, codigo] : kCodigos) {
    const auto* t = daFamilia.contains(tipo) ? daFamilia[tipo] : nullptr;
    const std::string caso = std::string(codigo) + " " + (t ? std::string(t->descricao) : "(sem linha)");
    TInfEvento evento;
    evento.tpEvento = tipo;
    EXPECT_EQ(evento.TipoEvento(), codigo) << caso;
    EXPECT_EQ(evento.DescEvento(), t ? t->descricao : "") << caso;
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(tipo), t ? t->titulo : "Não Definido") << caso;
    if (!t || !t->esquema) continue;
    const fs::path esquema = pacote / t->esquema;
    ASSERT_TRUE(fs::exists(esquema)) << esquema;
    const auto publicadas = DescricoesDoEsquema(esquema);
    EXPECT_NE(std::find(publicadas.begin(), publicadas.end(), t->descricao), publicadas.end())
        << caso << ": " << esquema << " lists " << ::testing::PrintToString(publicadas);
    // The NF-e package names its event schemas by their code ("e110110_v1.00.xsd").
    const std::string_view nome = t->esquema;
    if (nome.size() > 7 && nome[0] == 'e' && std::isdigit(static_cast<unsigned char>(nome[1]))) {
      EXPECT_EQ(nome.substr(1, 6), codigo) << caso;
    }
  }
}

TEST(TextosDoEvento, EveryTypeHasItsCodeInValueOrder) {
  ASSERT_EQ(kCodigos.size(), 96u);
  EXPECT_EQ(static_cast<int>(kCodigos.rbegin()->first), 95);
  EXPECT_EQ(kCodigos.rbegin()->first, teCancVinculoPgto);
}

TEST(TextosDoEvento, NFe) {
  ConferirFamilia<nfe::TInfEvento>(kTextosNFe, testing::SharedDataDir() / "schemas/nfe/PL_010_V1.30_full");
}

TEST(TextosDoEvento, CTe) {
  ConferirFamilia<cte::TInfEvento>(kTextosCTe, testing::SharedDataDir() / "schemas/cte/PL_CTe_400_NT2026.002_RTC_1.00");
}

TEST(TextosDoEvento, MDFe) {
  ConferirFamilia<mdfe::TInfEvento>(kTextosMDFe,
                                    testing::SharedDataDir() / "schemas/mdfe/PL_MDFe_300b_NT012025_1.03");
}

}  // namespace
}  // namespace orvo
