// ecf/swedastx/swedastx_erros.cpp — the texts of the Sweda STX printers' error and notice codes.
#include <map>
#include <string>

#include "ecf/swedastx/orvo_ecf_swedastx.h"

namespace orvo::ecf {

namespace {

const std::map<int, const char*>& ErrosSwedaSTX() {
  static const std::map<int, const char*> tabela = {
      {2, "Documento já Cancelado"},
      {3, "Documento já foi Totalmente Pago"},
      {4, "Documento ainda não foi Totalmente Pago"},
      {5, "Documento já foi Totalizado"},
      {6, "Item Inválido"},
      {7, "Item Cancelado"},
      {8, "Total apurado igual a Zero"},
      {9, "Acréscimo já aplicado sobre este Item"},
      {10, "Não há Acréscimo sobre este Item"},
      {11, "Desconto já aplicado sobre este Item"},
      {12, "Não há Desconto sobre este Item"},
      {13, "Valor de Desconto superior ao Total do Item"},
      {14, "Acréscimo já aplicado em Subtotal"},
      {15, "Não há Acréscimo aplicado no Subtotal"},
      {16, "Desconto já aplicado em Subtotal"},
      {17, "Não há Desconto aplicado no Subtotal"},
      {18, "Valor de Desconto superior ao Total do Documento"},
      {19, "Meio de Pagamento não programado"},
      {20, "Atingido Limite de Itens por Cupom"},
      {21, "Alíquota de Imposto não programada"},
      {22, "Alteração de Estilo de Fonte não permitida nesse comando"},
      {23, "Erro na Sintaxe do Comando Enviado"},
      {25, "Informado Valor Nulo"},
      {27, "Data com formato inválido"},
      {28, "Hora com formato inválido"},
      {29, "Comando não reconhecido"},
      {30, "Tabela Cheia"},
      {31, "Faixa Informada é Inválida"},
      {32, "Tentativa de registro em um mesmo comprovante de operações não fiscais cadastradas com sinais distintos"},
      {33, "Informado Sinal Inválido"},
      {34, "Excedida capacidade de pagamento por meio de CCD"},
      {35, "Operação de TEF informada pelo comando de abertura do comprovante não encontrada"},
      {36, "Classificação do meio de pagamento inválida"},
      {37, "Título informado na abertura de Relatório Gerencial não encontrado"},
      {40, "Mensagem: Abertura do Movimento"},
      {41, "Denominação informada no Registro de Operação não fiscal não encontrada "},
      {42, "Valor total do Item excedido"},
      {43, "Valor do estorno excede a soma dos pagamentos registrados no meio indicado"},
      {44, "Valor efetivado é insuficiente para o pagamento!"},
      {50, "Campo de Descrição não informado"},
      {54, "Emitindo Leitura de Memória Fiscal, aguarde..."},
      {58, "Comando ou operação inválida!"},
      {59, "As operação de circulação de mercadoria e operações não fiscais na data atual já estão encerradas!"},
      {60, "É necessária a emissão do documento de Redução Z!"},
      {61, "O ECF está em Modo de Intervenção Técnica!"},
      {62, "O ECF está inativo!"},
      {67, "Permitida uma única reimpressão!"},
      {68, "Erro físico de gravação na memória fiscal!"},
      {74, "Ejetando folha solta..."},
      {80, "Esgotamento de Dispositivo: Memória Fiscal"},
      {87, "Leiaute de cheque não programado!"},
      {92, "Já emitida a 2ª via!"},
      {93, "Excede o limite de 24 parcelas!"},
      {94, "Informado número incorreto da parcela!"},
      {95, "Informado valor unitário inválido!"},
      {96, "Não foram estornados os Comprovantes de Crédito ou Débito emitidos!"},
      {98, "Processando..."},
      {99, "Confirme"},
      {103, "Inserir a frente para preenchimento!"},
      {104, "Inserir o verso para preenchimento!"},
      {105, "Inserir o cheque para preenchimento!"},
      {109, "Inserir cheque."},
      {110, "Resultado de leitura MICR-CMC7"},
      {111, "Resultado de leitura MICR-E13B"},
      {112, "Não foi detectado nenhum caracter!"},
      {113, "Um dos caracteres não foi reconhecido!"},
      {114, "As dimensões do cheque estão fora das especificações! "},
      {115, "Erro na impressora durante o processamento!"},
      {116, "A tampa foi aberta durante a leitura!"},
      {117, "Fonte inválida!"},
      {120, "Erro de gravação no dispositivo de memória de fita-detalhe!"},
      {121, "Erro mecânico na impressora!"},
      {122, "Erro na guilhotina!"},
      {123, "Erro recuperável!"},
      {124, "Tampa Aberta"},
      {125, "Sem Papel"},
      {126, "Avançando Papel"},
      {127, "Substituir Bobina"},
      {128, "Falha de comunicação com o mecanismo de impressão!"},
      {130, "Não emitida redução Z!"},
      {131, "Totalizador desabilitado!"},
      {132, "Esgotamento de Dispositivo: Memória de Fita-Detalhe"},
      {133, "O ECF está emitindo a Redução Z para entrada em Intervenção Técnica..."},
      {134, "Transmissão de leitura via porta de comunicação serial abortada"},
      {135, "Já emitido o Cupom Adicional!"},
      {136, "Indicado CDC Inválido"},
      {139, "A cabeça de impressão térmica está levantada!"},
      {140, "Status da cabeça de impressão térmica: Temperatura elevada!"},
      {141, "Status da cabeça de impressão térmica: Tensão inadequada!"},
      {142, "Informado código de barras Inválido!"},
      {148, "Quantidade inválida!"},
      {149, "Desconto sobre serviço desabilitado"},
      {151, "Divergência de relógio!"},
      {156, "Função MICR não disponível!"},
      {157, "Função de preenchimento de cheques não disponível!"},
      {159, "Preenchendo..."},
      {160, "Não há acréscimo ou desconto aplicado sobre o item"},
      {161, "Não há acréscimo ou desconto aplicado sobre o subtotal"},
      {162, "Não cancelado a operação de acréscimo aplicada sobre o item após o desconto"},
      {163, "Não cancelado a operação de desconto aplicada sobre o item após o acréscimo"},
      {164, "Não cancelado a operação de acréscimo aplicada sobre o subotal após o desconto"},
      {165, "Não cancelado a operação de desconto aplicada sobre o subotal após o acréscimo"},
      {166, "O mecanismo de impressão detectado não pertence a este modelo de ECF"},
      {170, "Código de barras não disponível!"},
      {171, "Erro MICR: Falha de acionamento do leitor!"},
      {172, "Mensagem: preenchimento de cheque concluído!"},
      {187, "Identificar-se!"},
      {193, "Falha de comunicação na transmissão das informações"},
      {195, "Enviar imagem"},
      {196, "Dimensões inválidas!"},
      {197, "Falha no envio da imagem!"},
      {198, "Processando...."},
      {200, "Efetuando leitura MICR..."},
      {201, "Preço unitário inválido!"},
      {202, "Já foi impressa a identificação do consumidor!"},
      {203, "Erro no formato do logotipo!"},
      {204, "Função de autenticação não disponível!"},
      {205, "Autenticação cancelada!"},
      {206, "Inserir documento!"},
      {207, "Autenticando..."},
      {208, "Limitado a 5 autenticações!"},
      {209, "Erro nos parâmetros do comando de repetição"},
      {215, "Centavos não habilitados!"},
      {216, "A data está avançada em mais de 30 dias em relação ao último documento emitido pelo ECF. Envie o comando de programação do relógio para verificação."},
      {217, "Preparando a impressão da fita-detalhe..."},
      {220, "Mensagem de progressão durante a emissão da Redução Z!"},
      {228, "Iniciando transmissão da leitura."},
      {243, "Redução não encontrada!"},
      {249, "Totalizadores de ISSQN desabilitados, Inscrição Municipal não programada!"},
      {250, "Totalizadores de ICMS desabilitados, CNPJ não programado!"},
  };
  return tabela;
}

// Codes whose text is in the printer's manual only.
bool ConsulteOManualSwedaSTX(int codigo) {
  static const int kCodigos[] = {1,   26,  48,  49,  51,  52,  53,  55,  56,  57,  63,  64,  107, 108,
                                 143, 144, 167, 168, 169, 184, 192, 194, 211, 212, 213, 214, 218, 222,
                                 223, 224, 226, 227, 229, 231, 232, 233, 234, 238, 239, 240};
  for (int c : kCodigos)
    if (c == codigo) return true;
  return false;
}

}  // namespace

std::string TOrvoECFSwedaSTX::DescricaoErro(int Codigo) {
  if (Codigo == 0) return "";
  if (Codigo == -1) return "Erro na Interpretação da Resposta do ECF";
  const auto& tabela = ErrosSwedaSTX();
  const auto e = tabela.find(Codigo);
  if (e != tabela.end()) return e->second;
  if (Codigo < -1 || Codigo > 250 || ConsulteOManualSwedaSTX(Codigo)) return "Consulte o manual";
  return "Chamar Assistência Técnica";
}

}  // namespace orvo::ecf
