// ecf/bematech/orvo_ecf_bematech_tags.cpp — the formatting tags and barcode blocks of Bematech
// printers, and the texts of their status bytes.
#include <algorithm>
#include <array>

#include "ecf/bematech/orvo_ecf_bematech.h"
#include "ecf/orvo_ecf.h"
#include <charconv>

#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

std::string BematechTraduzirTag(const std::string& ATag) {
  struct Traducao {
    const char* tag;
    const char* bytes;
    size_t tamanho;
  };
  static const Traducao kTags[] = {
      {"<e>", "\x0E", 1},          {"</e>", "\x14", 1},         {"<n>", "\x1B\x45", 2},
      {"</n>", "\x1B\x46", 2},     {"<s>", "\x1B\x2D\x01", 3},  {"</s>", "\x1B\x2D\x00", 3},
      {"<c>", "\x1B\x0F", 2},      {"</c>", "\x12", 1},         {"<i>", "\x1B\x34", 2},
      {"</i>", "\x1B\x35", 2},
  };
  for (const Traducao& t : kTags)
    if (ATag == t.tag) return std::string(t.bytes, t.tamanho);
  return "";
}

std::string DelimitarComAsterisco(const std::string& Codigo) {
  std::string r = rtl::Trim(Codigo);
  if (r.empty() || r.front() != '*') r.insert(r.begin(), '*');
  if (r.size() < 2 || r.back() != '*') r.push_back('*');
  return r;
}

std::string BematechMontaCodBarras(uint8_t Simbologia, const std::string& Codigo, int Tamanho,
                                   TOrvoECFClass& Driver) {
  std::string codigo = rtl::Trim(Codigo);
  if (Tamanho > 0) codigo = foundation::CompletarAEsquerda(codigo, Tamanho, U'0');
  const devices::TOrvoECFConfigBarras padrao;
  const devices::TOrvoECFConfigBarras& config = Driver.ConfigBarras() ? *Driver.ConfigBarras() : padrao;
  const int largura = std::clamp(config.LarguraLinha, 2, 4);
  const int altura = config.Altura == 0 ? 50 : std::clamp(config.Altura, 1, 255);
  const auto byte = [](int valor) { return static_cast<char>(valor & 0xFF); };
  std::string r;
  r += "\x1D\x77";
  r += byte(largura);
  r += "\x1D\x68";
  r += byte(altura);
  r += "\x1D\x6B\x84";
  r += byte(config.Margem);
  r += byte(config.Margem >> 8);
  r += "\x1D\x48";
  r += byte(config.MostrarCodigo ? 2 : 0);
  r += "\x1D\x6B";
  r += static_cast<char>(Simbologia);
  r += byte(static_cast<int>(codigo.size()));
  r += codigo;
  return r;
}

std::string BematechTraduzirTagBloco(const std::string& ATag, const std::string& Conteudo, TOrvoECFClass& Driver) {
  struct Barras {
    const char* tag;
    uint8_t simbologia;
    int tamanho;
    bool asteriscos;  // Code 39 and Codabar: dropped on old firmware, wrapped in asterisks
  };
  static const Barras kBarras[] = {
      {"<ean8>", 0x44, 7, false},  {"<ean13>", 0x43, 12, false},  {"<inter>", 0x46, 0, false},
      {"<code39>", 0x45, 0, true}, {"<code93>", 0x48, 0, false},  {"<code128>", 0x49, 0, false},
      {"<upca>", 0x41, 11, false}, {"<codabar>", 0x47, 0, true},  {"<msi>", 0x82, 0, false},
  };
  const Barras* b = nullptr;
  for (const Barras& item : kBarras)
    if (ATag == item.tag) b = &item;
  if (!b) return Conteudo;
  if (!b->asteriscos) return BematechMontaCodBarras(b->simbologia, Conteudo, b->tamanho, Driver);
  // The ESC/ECF protocol carries these codes as they are; the Bematech protocol's old firmware
  // does not print them at all, and the newer one wants them between asterisks.
  const TOrvoECF* ecf = ComponenteECFDoDriver(&Driver);
  const bool escECF = ecf && ecf->Modelo() == ecfEscECF;
  std::string codigo = Conteudo;
  if (!escECF) {
    const std::string texto = rtl::Trim(Driver.NumVersao());
    int64_t versao = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), versao);
    if (erro != std::errc() || fim != texto.data() + texto.size()) versao = 0;
    if (versao <= 10000) return "";
    codigo = DelimitarComAsterisco(codigo);
  }
  return BematechMontaCodBarras(b->simbologia, codigo, 0, Driver);
}

// ---- Status texts ----

std::string MensagemST1Bematech(int Bit) {
  static const char* const kST1[] = {"Número de parâmetros de CMD inválido",
                                     "Cupom aberto",
                                     "Comando inexistente",
                                     "Primeiro dado de CMD não foi ESC (27d)",
                                     "Impressora em erro",
                                     "Erro no relógio",
                                     "Pouco papel",
                                     "Fim de papel"};
  return Bit >= 0 && Bit < 8 ? kST1[Bit] : "";
}

std::string MensagemST2Bematech(int Bit) {
  static const char* const kST2[] = {"Comando não executado",
                                     "CGC/IE do proprietário não programados",
                                     "Cancelamento não permitido",
                                     "Capacidade de alíquotas programáveis lotada",
                                     "Alíquota não programada",
                                     "Erro na Memória RAM CMOS não volátil",
                                     "Memória fiscal lotada",
                                     "Tipo de parâmetro de CMD inválido"};
  return Bit >= 0 && Bit < 8 ? kST2[Bit] : "";
}

std::string MensagemST3Bematech(int Valor) {
  // Each text held in its row (no pointers the loader would rewrite at start).
  static constexpr char kST3[][81] = {
      "Comando ok",
      "Comando inválido",
      "Erro desconhecido",
      "Número de parâmetro inválido",
      "Tipo de parâmetro inválido",
      "Todas alíquotas já programadas",
      "Totalizador não fiscal já programado",
      "Cupom fiscal aberto",
      "Cupom fiscal fechado",
      "ECF ocupado",
      "Impressora em erro",
      "Impressora sem papel",
      "Impressora com cabeça levantada",
      "Impressora off line",
      "Alíquota não programada",
      "Terminador de string faltando",
      "Acréscimo ou desconto maior que o total do cupom fiscal",
      "Cupom fiscal sem item vendido",
      "Comando não efetivado",
      "Sem espaço para novas formas de pagamento",
      "Forma de pagamento não programada",
      "Índice maior que número de forma de pagamento",
      "Formas de pagamento encerradas",
      "Cupom não totalizado",
      "Comando maior que 7f",
      "Cupom fiscal aberto e sem item",
      "Cancelamento não imediatamente após",
      "Cancelamento já efetuado",
      "Comprovante de crédito ou débito não permitido ou já emitido",
      "Meio de pagamento não permite tef",
      "Sem comprovante não fiscal aberto",
      "Comprovante de crédito ou débito já aberto",
      "Reimpressão não permitida",
      "Comprovante não fiscal já aberto",
      "Totalizador não fiscal não programado",
      "Cupom não fiscal sem item vendido",
      "Acréscimo e desconto maior que total cnf",
      "Meio de pagamento não indicado",
      "Meio de pagamento diferente do total de recebimento",
      "Não permitido mais de uma sangria ou suprimento",
      "Relatório já programado",
      "Relatório gerencial não programado",
      "Relatório gerencial não permitido",
      "Mfd não inicializada",
      "Mfd ausente",
      "Mfd sem número de série",
      "Mfd já inicializada",
      "Mfd lotada",
      "Cupom não fiscal aberto",
      "Memória fiscal desconectada",
      "Memória fiscal sem número de série da mfd",
      "Memória fiscal lotada",
      "Data inicial inválida",
      "Data final inválida",
      "Contador de redução z inicial inválido",
      "Contador de redução z final inválido",
      "Erro de alocação",
      "Dados do RTC incorretos",
      "Data anterior ao último documento emitido",
      "Fora de intervenção técnica",
      "Em intervenção técnica",
      "Erro na memória de trabalho",
      "Já houve movimento no dia",
      "Bloqueio por RZ",
      "Forma de pagamento aberta",
      "Aguardando primeiro proprietário",
      "Aguardando RZ",
      "Ecf ou loja igual a zero",
      "Cupom adicional não permitido",
      "Desconto maior que total vendido em ICMS",
      "Recebimento não fiscal nulo não permitido",
      "Acréscimo ou desconto maior que total não fiscal",
      "Memória fiscal lotada para novo cartucho",
      "Erro de gravação na MF",
      "Erro de gravação na MFD",
      "Dados do RTC anteriores ao último documento armazenado",
      "Memória fiscal sem espaço para gravar leituras da MFD",
      "Memória fiscal sem espaço para gravar versão do SB",
      "Descrição igual a default não permitido",
      "Extrapolado número de repetições permitidas",
      "Segunda via do comprovante de crédito ou débito não permitido",
      "Parcelamento fora da sequência",
      "Comprovante de crédito ou débito aberto",
      "Texto com sequência de ESC inválida",
      "Texto com sequência de ESC incompleta",
      "Venda com valor nulo",
      "Estorno de valor nulo",
      "Forma de pagamento diferente do total da sangria",
      "Redução não permitida em intervenção técnica",
      "Aguardando RZ para entrada em intervenção técnica",
      "Forma de pagamento com valor nulo não permitido",
      "Acréscimo e desconto maior que valor do item",
      "Autenticação não permitida",
      "Timeout na validação",
      "Comando não executado em impressora bilhete de passagem",
      "Comando não executado em impressora de Cupom Fiscal",
      "Cupom Não Fiscal fechado",
      "Parâmetro não ASCII em campo ASCII",
      "Parâmetro não ASCII num em campo ASCII num",
      "Tipo de transporte inválido",
      "Data e hora inválida",
      "Sem relatório gerencial",
      "Número do totalizador não fiscal inválido",
      "Parâmetro de acréscimo ou desconto inválido",
      "Acréscimo ou desconto em sangria ou suprimento não permitido",
      "Número do relatório gerencial inválido",
      "Forma de pagamento fonte não programada",
      "Forma de pagamento destino não programada",
      "Estorno maior que forma pagamento",
      "Caracter numérico na codificação GT não permitido",
      "Erro na inicialização da MF",
      "Nome do totalizador em branco não permitido",
      "Data e hora anteriores ao último doc armazenado",
      "Parâmetro de acréscimo ou desconto inválido",
      "Item anterior aos trezentos últimos",
      "Item não existe ou já cancelado",
      "Código com espaços não permitido",
      "Descrição sem caracter alfabético não permitido",
      "Acréscimo maior que valor do item",
      "Desconto maior que valor do item",
      "Desconto em iss não permitido",
      "Acréscimo em item já efetuado",
      "Desconto em item já efetuado",
      "Erro na Memória Fiscal chamar credenciado",
      "Aguardando gravação na Memória Fiscal",
      "Caracter repetido na codificação do GT",
      "Versão já gravada na memória fiscal",
      "Estouro de capacidade no cheque",
      "Timeout na leitura do cheque",
      "Mês inválido",
      "Coordenada inválida",
      "Sobreposição de texto",
      "Sobreposição de texto no valor",
      "Sobreposição de texto no extenso",
      "Sobreposição de texto no favorecido",
      "Sobreposição de texto na localidade",
      "Sobreposição de texto no opcional",
      "Sobreposição de texto no dia",
      "Sobreposição de texto no mês",
      "Sobreposição de texto no ano",
      "Usando MFD de outro ECF",
      "Primeiro dado diferente de ESC ou 1C",
      "Não permitido alterar sem intervenção técnica",
      "Dados da última RZ corrompidos",
      "Comando não permitido no modo inicialização",
      "Aguardando acerto de relógio",
      "MFD já inicializada para outra memória fiscal",
      "Aguardando acerto do relógio ou desbloqueio pelo teclado",
      "Valor forma de pagamento maior que máximo permitido",
      "Razão social em branco",
      "Nome de fantasia em branco",
      "Endereço em branco",
      "Estorno de CDC não permitido",
      "Dados do proprietário iguais ao atual",
      "Estorno de forma de pagamento não permitido",
      "Descrição forma de pagamento igual já programada",
      "Acerto de horário de verão só imediatamente após Redução Z",
      "Intervenção técnica não permitida MF reservada para Redução Z",
      "Senha CNPJ inválida",
      "Timeout na inicialização de nova MF",
      "Dados da MFD não encontrados",
      "Sangria ou Suprimento devem ser únicos no comprovante não fiscal",
      "Índice da forma de pagamento nulo não permitido",
      "UF de destino inválida",
      "Tipo de transporte incompatível com a UF de destino",
      "Descrição do primeiro item do Bilhete de passagem diferente de “TARIFA”",
      "Aguardando impressão de cheque ou autenticação",
      "Programação de CNPJ e IE preenchido com espaços em branco não permitido",
      "Número de impressões da fita detalhe nesta intervenção técnica esgotado",
      "Cupom fiscal já sub-totalizado",
      "Cupom não sub-totalizado",
      "Acréscimo em sub-total já efetuado",
      "Desconto em sub-total já efetuado",
      "Acréscimo com valor nulo não permitido",
      "Desconto com valor nulo não permitido",
      "Cancelamento de acréscimo ou desconto em sub-total não permitido",
      "Data inválida",
      "Valor do cheque nulo não permitido",
      "Valor do cheque inválido",
      "Cheque sem a informação da localidade não permitido",
      "Cancelamento de acréscimo em item não permitido",
      "Cancelamento de desconto em item não permitido",
      "Número máximo de itens atingido",
      "Número do item nulo não permitido",
      "Mais que duas alíquotas diferentes no Bilhete de Passagem não permitido",
      "Acréscimo ou Desconto em item não permitido",
      "Cancelamento de acréscimo ou desconto em item não permitido",
      "Clichê já impresso",
      "Texto opcional do cheque excedeu o máximo de linhas permitido",
      "Impressão automática no verso não disponível neste equipamento",
      "Timeout na inserção do cheque",
      "Overflow na capacidade de texto do comprovante de débito ou crédito",
      "Programação de espaços entre cupons menor que o mínimo permitido",
      "Equipamento não possui leitor de cheque",
      "Programação de alíquota com valor nulo não permitido",
      "Erro nao documentado",
      "Parâmetro Baud Rate inválido",
      "Configuração permitida somente pela porta do fisco",
      "Valor total do item excede 11 dígitos",
      "Programação da moeda com espaços em branco não permitido",
      "Casa decimais devem ser programadas com 2 ou 3",
      "Erro não documento",
      "Identificação do consumidor não permitido para sangria ou suprimento",
      "Casas decimais em quantidade maior que permitida",
      "Casas decimais do unitário maior que a permitida",
      "Posição reservada para ICMS",
      "Posição reservada para ISSQN",
      "Todas as alíquotas com a mesma vinculação não permitida",
      "Data de embarque anterior à data de emissão",
      "Alíquota para ISSQN não permitida sem inicialização da Inscrição Municipal",
      "Pacote do clichê gráfico fora da seqüência",
      "Espaço para armazenamento do clichê gráfico esgotado",
      "Clichê gráfico não disponível para confirmação",
      "CRC do clichê gráfico diferente do informado",
      "Intervalo inválido",
      "Usuário já programado",
      "Troca de MFD não danificada não permitida",
      "Detectada abertura do equipamento",
      "Cancelamento de Acréscimo/Desconto não permitido",
  };
  static_assert(std::size(kST3) == 219);
  return Valor >= 0 && Valor < static_cast<int>(std::size(kST3)) ? kST3[Valor] : "";
}

std::string DescreveErroDLLBematech(int32_t Codigo) {
  struct Erro {
    int32_t codigo;
    const char* texto;
  };
  static const Erro kErros[] = {
      {0, "Erro de Comunicação !"},
      {-1, "Erro de Execução na Função. Verifique!"},
      {-2, "Parâmetro Inválido !"},
      {-3, "Alíquota não programada !"},
      {-4, "Arquivo BemaFI32.INI não encontrado. Verifique!"},
      {-5, "Erro ao Abrir a Porta de Comunicação"},
      {-6, "Impressora Desligada ou Desconectada"},
      {-7, "Banco Não Cadastrado no Arquivo BemaFI32.ini"},
      {-8, "Erro ao Criar ou Gravar no Arquivo Retorno.txt ou Status.txt"},
      {-18, "Não foi possível abrir arquivo INTPOS.001 !"},
      {-19, "Parâmetro diferentes !"},
      {-20, "Transação cancelada pelo Operador !"},
      {-21, "A Transação não foi aprovada !"},
      {-22, "Não foi possível terminal a Impressão !"},
      {-23, "Não foi possível terminal a Operação !"},
      {-24, "Forma de pagamento não programada."},
      {-25, "Totalizador não fiscal não programado."},
      {-26, "Transação já Efetuada !"},
      {-28, "Não há Informações para serem Impressas !"},
  };
  std::string r = "Cod.: " + std::to_string(Codigo);
  for (const Erro& e : kErros)
    if (e.codigo == Codigo) r += std::string(" - ") + e.texto;
  return r;
}

}  // namespace orvo::ecf
