// nfse/providers/issbarueri/nfse_issbarueri_codigos.cpp — Barueri's code tables.
#include "nfse/providers/issbarueri/nfse_issbarueri_codigos.h"

#include <map>

#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

constexpr const char* kDesconhecidoBarueri = "Desconhecido";

struct TTextoErroBarueri {
  const char* Descricao;
  const char* Correcao;
};

// The texts at hand, by code.
const std::map<std::string, TTextoErroBarueri, std::less<>>& TextosErroBarueri() {
  static const std::map<std::string, TTextoErroBarueri, std::less<>> textos = {
      {"100", {"Tipo de Registro Inválido", "Informar Tipo Especificado: 1"}},
      {"101",
       {"Inscrição do Prestador de Serviços não encontrada na base de dados da PMB",
        "Informar Número Correto do Prestador de Serviços"}},
      {"102",
       {"Identificação da Remessa do Contribuinte inválida ou já informada em outro arquivo de remessa",
        "Informar Número válido e único/exclusivo. Um número outra enviado jamais poderá ser enviado novamente"}},
      {"200", {"Tipo de Registro Inválido", "Informar Tipo Especificado: 2"}},
      {"201", {"Tipo de RPS Inválido", "Informar Tipo Especificado: RPS / RPS-C"}},
      {"204",
       {"Número de RPS não Informado ou inválido. Numeração máxima permitida 0009999999", "Informar o Número do RPS"}},
      {"205", {"Número de RPS já enviado", "Informar um Número de RPS Válido"}},
      {"211",
       {"Hora de Emissão do RPS Inválida",
        "Informar a hora no formato HHMMSS (duas posições para hora, minuto e segundo)"}},
      {"212",
       {"Situação do RPS Inválida", "Informar a Situação Especificada: E para RPS Enviado / C para RPS Cancelado"}},
      {"213",
       {"Código do Motivo de Cancelamento Inválido",
        "Informar o Código Especificado: 01 para Extravio / 02 para Dados Incorretos / 03 para Substituição"}},
      {"228", {"Reservado", "Reservado"}},
      {"229", {"Reservado", "Reservado"}},
      {"232",
       {"Valor Total dos Retenções não confere com os valores deduçoes informadas para este RPS",
        "Informar Somatória dos Valores de Retenções informadas no registro 3 referente a este RPS"}},
      {"236",
       {"Indicador CPF/CNPJ Inválido", "Informar Indicador do CPF/CNPJ Especificado:1 para CPF / 2 para CNPJ"}},
      {"251",
       {"Valor Total do Serviço superior ao permitido (campo valor do serviço multiplicado pelo campo quantidade)",
        "Informar valores validos"}},
      {"300", {"Tipo de Registro Inválido", "Informar Tipo Especificado: 3"}},
      {"301",
       {"Código de Outros Valores Inválido",
        "Informar os códigos permitidos: 01 (IRRF), 02 (PIS/PASEP), 03 (COFINS), 04 (CSLL) e VN"}},
      {"400", {"Tipo de Registro Inválido", "Informar Tipo Especificado: 9"}},
      {"401",
       {"Número de Linhas não confere com número de linhas do tipo 1,2,3 e 9 enviadas no arquivo",
        "Informe o número de linhas (tipo 1,2,3 e 9)"}},
      {"403",
       {"Valor Total das Retenções e Total de outros valores informados no registro 3 não confere com total "
        "informado",
        "Informar Somatória dos Valores Totais lançados no Registro tipo 3."}},
      {"000",
       {"Lay-Out do arquivo fora dos padrões",
        "O arquivo enviado não é um arquivo de Remessa da NFe de Barueri. Enviar um arquivo com os Registros: 1, 2, "
        "9 e opcionalmente o registro tipo 3"}},
      {"600",
       {"Lay-Out do arquivo fora dos padrões",
        "Deve haver apenas 1 registro tipo 9 e esse deve ser o último registro do arquivo"}},
      {"700", {"Quantidade de RPS superior ao padrão", "Enviar um arquivo com no máximo 1000 RPS"}},
      {"800", {"Tipo de Registro Inválido", "Informar Tipo Especificado: 4"}},
      {"821",
       {"Campo Indicador do Destinatário do Serviço não informado e/ou fora dos padrões estabelecidos no layout",
        "Informar 0 quando o destinatário for o próprio tomador/adquirente identificado na NFS-e ou 1 quando o "
        "destinatário for outra pessoa física ou jurídica"}},
      {"822", {"Tipo de Registro Inválido", "Informar Tipo Especificado: 5"}},
      {"831",
       {"Campo Destinatário do serviço é estrangeiro? não informado e/ou fora dos padrões estabelecidos no layout",
        "Obrigatório apenas quando o indicador do destinatário do registro 4 for 1: informar 1 para sim ou 2 para "
        "não"}},
      {"900",
       {"Tamanho do Registro diferente da especificação do layout",
        "Reveja as posições/tamanho para cada registro, certifique-se que o tamanho dos registros conferem com o "
        "layout e contém o caracter de fim de linha conforme especificado no layout"}},
      {"901",
       {"Arquivo com ausência de um dos Registros: 1, 2 ou 9",
        "Reveja os registros do arquivo, certifique-se que todos registros mencionados estão presentes em seu "
        "arquivo. Também certifique-se que todos os registros do arquivo contém o caracter de fim de linha conforme "
        "especificado no layout"}},
  };
  return textos;
}

// The codes in the city's order, "999" last.
const std::vector<std::string>& CodigosErroBarueri() {
  static const std::vector<std::string> codigos = [] {
    std::vector<std::string> c;
    const auto faixa = [&](int de, int ate) {
      for (int i = de; i <= ate; ++i) c.push_back(std::to_string(i));
    };
    faixa(100, 102);
    faixa(200, 266);
    faixa(300, 305);
    faixa(400, 403);
    c.push_back("000");
    c.push_back("500");
    c.push_back("600");
    c.push_back("700");
    faixa(800, 846);
    faixa(900, 901);
    c.push_back("999");
    return c;
  }();
  return codigos;
}

const TTextoErroBarueri* TextoErroBarueri(int AIndice) {
  const std::vector<std::string>& codigos = CodigosErroBarueri();
  if (AIndice < 0 || AIndice >= static_cast<int>(codigos.size())) return nullptr;
  const auto it = TextosErroBarueri().find(codigos[static_cast<size_t>(AIndice)]);
  return it == TextosErroBarueri().end() ? nullptr : &it->second;
}

}  // namespace

int QuantidadeCodigosErroBarueri() { return static_cast<int>(CodigosErroBarueri().size()); }

int StrToCodigoErroBarueri(std::string_view ACodigo) {
  const std::vector<std::string>& codigos = CodigosErroBarueri();
  for (size_t i = 0; i < codigos.size(); ++i)
    if (codigos[i] == ACodigo) return static_cast<int>(i);
  return static_cast<int>(codigos.size()) - 1;
}

std::string CodigoErroBarueri(int AIndice) {
  const std::vector<std::string>& codigos = CodigosErroBarueri();
  return AIndice >= 0 && AIndice < static_cast<int>(codigos.size()) ? codigos[static_cast<size_t>(AIndice)] : "999";
}

std::string CodigoErroDescricaoBarueri(int AIndice) {
  const TTextoErroBarueri* t = TextoErroBarueri(AIndice);
  return t ? t->Descricao : kDesconhecidoBarueri;
}

std::string CodigoErroCorrecaoBarueri(int AIndice) {
  const TTextoErroBarueri* t = TextoErroBarueri(AIndice);
  return t ? t->Correcao : kDesconhecidoBarueri;
}

bool LinhaComErrosBarueri(std::string_view ALinha) {
  return !ALinha.empty() && std::string_view("123459").find(ALinha[0]) != std::string_view::npos &&
         rtl::Utf8Length(ALinha) > 1971;
}

std::vector<std::string> CodigosDaLinhaBarueri(std::string_view ALinha) {
  rtl::TStringList lista;
  lista.Delimiter = ';';
  lista.QuoteChar = '"';
  lista.StrictDelimiter = false;
  lista.SetDelimitedText(rtl::Utf8Copy(ALinha, 1971, rtl::Utf8Length(ALinha)));
  std::vector<std::string> r;
  for (int i = 0; i < lista.Count(); ++i)
    if (!rtl::Trim(lista[i]).empty()) r.push_back(rtl::Trim(lista[i]));
  return r;
}

namespace {

struct TSituacaoBarueri {
  TSituacaoLoteRps Situacao;
  const char* Codigo;
  const char* Descricao;
};

constexpr TSituacaoBarueri kSituacoesBarueri[] = {
    {TSituacaoLoteRps::sLoteNaoProcessado, "-2", "Aguardando Processamento"},
    {TSituacaoLoteRps::sLoteEmProcessamento, "-1", "Em Processamento"},
    {TSituacaoLoteRps::sLoteValidado, "0", "Arquivo Validado"},
    {TSituacaoLoteRps::sLoteImportado, "1", "Arquivo Importado"},
    {TSituacaoLoteRps::sLoteProcessadoErro, "2", "Arquivo com Erros"},
};

struct TTributacaoBarueri {
  TTipoTributacaoRPS Tipo;
  const char* Codigo;
};

constexpr TTributacaoBarueri kTributacoesBarueri[] = {
    {TTipoTributacaoRPS::ttTribnoMun, "1"},
    {TTipoTributacaoRPS::ttTribforaMun, "2"},
    {TTipoTributacaoRPS::ttTribnoMunIsento, "3"},
    {TTipoTributacaoRPS::ttTribnoMunSuspensa, "4"},
};

}  // namespace

std::string SituacaoLoteRpsBarueriParaStr(TSituacaoLoteRps ASituacao) {
  for (const TSituacaoBarueri& s : kSituacoesBarueri)
    if (s.Situacao == ASituacao) return s.Codigo;
  return "";
}

TSituacaoLoteRps StrParaSituacaoLoteRpsBarueri(std::string_view ACodigo) {
  for (const TSituacaoBarueri& s : kSituacoesBarueri)
    if (ACodigo == s.Codigo) return s.Situacao;
  return TSituacaoLoteRps::sLoteNaoProcessado;
}

std::string SituacaoLoteRpsBarueriDescricao(TSituacaoLoteRps ASituacao) {
  for (const TSituacaoBarueri& s : kSituacoesBarueri)
    if (s.Situacao == ASituacao) return s.Descricao;
  return "";
}

std::string TipoTributacaoRPSBarueriParaStr(TTipoTributacaoRPS ATipo) {
  for (const TTributacaoBarueri& t : kTributacoesBarueri)
    if (t.Tipo == ATipo) return t.Codigo;
  return "";
}

TTipoTributacaoRPS StrParaTipoTributacaoRPSBarueri(std::string_view ACodigo) {
  for (const TTributacaoBarueri& t : kTributacoesBarueri)
    if (ACodigo == t.Codigo) return t.Tipo;
  return TTipoTributacaoRPS::ttTribnoMun;
}

}  // namespace orvo::nfse
